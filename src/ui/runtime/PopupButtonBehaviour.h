#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"

namespace tolvane {

/// One action button of a message popup. The popup, not the button, acts on a press.
class PopupButtonBehaviour final : public Component {
public:
    Ref<Button> button;
    Ref<Label> text; // optional

    void SetButton(std::string_view caption) {
        if (text) {
            text->SetText(caption);
        }
    }
};

} // namespace tolvane
