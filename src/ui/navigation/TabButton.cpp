/*
 * Passes a click on to the tabbed screen's SwitchTab, and displays the active state that the
 * screen's UpdateTabButtonStates hands back through SetActiveState.
 */
#include "ui/navigation/TabButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/Log.h"
#include "ui/navigation/TabbedScreenBase.h"

#include <algorithm>

namespace tolvane {

void TabButton::SetActiveState(bool isActive) {
    _isActive = isActive;
    if (activeVisual) {
        activeVisual->SetActive(isActive);
    }
    if (inactiveVisual) {
        inactiveVisual->SetActive(!isActive);
    }
}

// Reports problems without correcting them, so OnClick has to test its references again.
void TabButton::ValidateReferences() const {
    if (!parentScreen) {
        Log::Error("TabButton '{}' has no parent screen assigned!", Name());
    }
    if (!targetTab) {
        Log::Error("TabButton '{}' has no target tab assigned!", Name());
    }
    if (!button) {
        Log::Error("TabButton '{}' has no button assigned!", Name());
    }
    if (parentScreen && targetTab && std::ranges::count(parentScreen->Tabs(), targetTab) == 0) {
        Log::Error("TabButton '{}' target tab does not belong to parent screen!", Name());
    }
}

void TabButton::OnEnable() {
    ListenToClicks(button, this, &TabButton::OnClick);
}

// Undoes the registration made in OnEnable, so that clicks do not reach a disabled component.
void TabButton::OnDisable() {
    if (button) {
        button->Clicked.Remove(this);
    }
}

void TabButton::OnStart() {
    ValidateReferences();
}

void TabButton::OnClick() {
    if (!parentScreen || !targetTab) {
        Log::Error("TabButton '{}' cannot switch tab - missing references!", Name());
        return;
    }
    // The look does not change here: the screen sets it once the switch is through. A click on the
    // tab that is already active and shown ends in SwitchTabAsync without effect.
    parentScreen->SwitchTab(targetTab, switchImmediate);
}

} // namespace tolvane
