/*
 * Puts one of five stored looks on an image and a text as a button's state changes. While enabled
 * it hears the button's `StateChanged`; unless listening is switched off, the new state picks a
 * look through `GetState`, and `ApplyState` writes it out. The clipboard methods carry a look as
 * JSON.
 */
#include "ui/widgets/ButtonUIState.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "services/device/Device.h"

namespace tolvane {

// `parent` and `targetSprite` are not among the described fields. The key "publicState" is also
// what `PasteSettings` searches the clipboard text for, so the two must be renamed together.
void ButtonUIState::ButtonUIStateData::Describe(Fields& field) {
    field("publicState", publicState);
    field("imageColor", imageColor);
    field("fontStyle", fontStyle);
    field("textColor", textColor);
}

void ButtonUIState::ButtonUIStateData::CopySettings() const {
    Provider<Device>::Get().SetClipboardText(ToJson(*this, true));
}

void ButtonUIState::ButtonUIStateData::PasteSettings() const {
    const std::string text = Provider<Device>::Get().ClipboardText();
    if (text.find("publicState") == std::string::npos) {
        Log::Error("Json is invalid: {}", text);
        return;
    }
    FromJson<ButtonUIStateData>(text);
}

void ButtonUIState::ApplyState(PublicState publicState) const {
    const ButtonUIStateData& look = GetState(publicState);
    if (targetGraphic) {
        targetGraphic->color = look.imageColor;
        // A look without a sprite leaves the sprite of the state before it in place.
        if (canChangeSprite && look.targetSprite) {
            targetGraphic->sprite = look.targetSprite;
        }
    }
    if (canChangeTextProperties && targetText) {
        if (changeFontStyle) {
            targetText->EditStyle().style = look.fontStyle;
        }
        if (changeTextColor) {
            targetText->color = look.textColor;
        }
    }
}

const ButtonUIState::ButtonUIStateData& ButtonUIState::GetState(PublicState publicState) const {
    switch (publicState) {
    case PublicState::Highlighted:
        return highlightedState;
    case PublicState::Pressed:
        return pressedState;
    case PublicState::Selected:
        return selectedState;
    case PublicState::Disabled:
        return disabledState;
    default:
        return normalState;
    }
}

void ButtonUIState::OnEnable() {
    if (enhancedButton) {
        enhancedButton->StateChanged.Add(this, &ButtonUIState::OnStateChanged);
        // The event tells of changes only, so the state the button is already in has to be fetched
        // here.
        OnStateChanged(enhancedButton->State());
    }
}

void ButtonUIState::OnDisable() {
    if (enhancedButton) {
        enhancedButton->StateChanged.Remove(this);
    }
}

void ButtonUIState::OnStateChanged(PublicState state) {
    if (listenButtonStates) {
        ApplyState(state);
    }
}

} // namespace tolvane
