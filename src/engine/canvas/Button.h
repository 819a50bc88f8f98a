#pragma once

#include "engine/canvas/Control.h"
#include "engine/core/Event.h"

#include <string>

namespace tolvane {

class Button : public Control {
public:
    /// The name of a key that presses this button whenever a pointer could, unless a text is being typed. Of several
    /// such buttons with one key, the topmost is pressed.
    std::string shortcutKey;

    Event<> Clicked;

    void OnPointerClick(const CanvasPointer& pointer) override;
};

} // namespace tolvane
