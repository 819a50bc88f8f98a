/*
 * Keeps a text in step with the save while the widget is enabled, with every event ending in the
 * virtual Refresh.
 */
#include "gameplay/hud/SaveValueWidget.h"

#include "engine/canvas/Label.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

// The passed value is ignored, since Refresh asks GetDisplayText for the current one.
void SaveValueWidget::HandleValueChanged(int /*value*/) {
    Refresh();
}

void SaveValueWidget::HandleReset() {
    Refresh();
}

void SaveValueWidget::OnEnable() {
    // Removed first, so that it is never bound twice.
    SaveManager::OnSaveReset.Remove(this);
    SaveManager::OnSaveReset.Add(this, &SaveValueWidget::HandleReset);
    SubscribeToValue();
    // Catches up with changes made while it was unsubscribed.
    Refresh();
}

void SaveValueWidget::OnDisable() {
    SaveManager::OnSaveReset.Remove(this);
    UnsubscribeFromValue();
}

void SaveValueWidget::Refresh() {
    if (amountText) {
        amountText->SetText(GetDisplayText());
    }
}

} // namespace tolvane
