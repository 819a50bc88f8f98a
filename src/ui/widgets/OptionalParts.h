#pragma once

#include "engine/canvas/Label.h"
#include "engine/scene/SceneObject.h"
#include "ui/widgets/EnhancedButton.h"

#include <initializer_list>
#include <string_view>

namespace tolvane {

// A screen's parts come from its layout, and a layout may leave any of them out: these skip what is missing.

inline void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

/// Shows or hides the object that carries the component.
template <class Part>
void SetShown(const Ref<Part>& part, bool shown) {
    if (part) {
        part->Object().SetActive(shown);
    }
}

inline void SetText(const Ref<Label>& label, std::string_view text) {
    if (label) {
        label->SetText(text);
    }
}

/// The owner's handlers end with it; remove them with `Unwire` when it goes first.
template <class Owner, class Handler>
void Wire(const Ref<EnhancedButton>& button, Owner* owner, Handler handler) {
    if (button) {
        button->Clicked.Add(owner, std::move(handler));
    }
}

inline void Unwire(std::initializer_list<Ref<EnhancedButton>> buttons, const void* owner) {
    for (const Ref<EnhancedButton>& button : buttons) {
        if (button) {
            button->Clicked.Remove(owner);
        }
    }
}

} // namespace tolvane
