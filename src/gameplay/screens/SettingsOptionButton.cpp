/*
 * Passes the widget's click on as the option's own event, with the option itself, so a listener
 * can read its index.
 */
#include "gameplay/screens/SettingsOptionButton.h"

#include "ui/widgets/EnhancedButton.h"

namespace tolvane {

void SettingsOptionButton::OnCreate() {
    if (button) {
        button->Clicked.Add(this, [this] { Clicked(*this); });
    }
}

void SettingsOptionButton::SetSelected(bool selected) {
    if (selectedFrame) {
        selectedFrame->SetActive(selected);
    }
}

} // namespace tolvane
