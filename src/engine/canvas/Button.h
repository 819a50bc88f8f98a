#pragma once

#include "engine/canvas/Control.h"
#include "engine/core/Event.h"

#include <string>

namespace tolvane {

class Button : public Control {
public:
    /// The name of a key that presses this button whenever a pointer could, unless a text is being typed. Of several
    /// such buttons with one key, the topmost is pressed.
    const std::string& ShortcutKey() const { return _shortcutKey; }
    void SetShortcutKey(std::string key);

    Event<> Clicked;

    void OnPointerClick(const CanvasPointer& pointer) override;

private:
    std::string _shortcutKey;
};

/// Calls the owner's method at each click of the button, when there is one: many a screen's buttons are optional.
template <class ButtonRef, class Owner, class Method>
void ListenToClicks(const ButtonRef& button, Owner* owner, Method method) {
    if (button) {
        button->Clicked.Add(owner, method);
    }
}

} // namespace tolvane
