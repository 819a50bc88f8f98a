/*
 * Holds the looks for a button's five states and the switches that decide which parts of them are
 * applied. The component follows an `EnhancedButton` while it is enabled, and `ApplyState` can
 * also be called directly. Graphic, button and text may each be left empty, and what depends on
 * them is then skipped.
 */
#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {

class Fields;

/// Restyles an image and a text for each state of a button.
class ButtonUIState final : public Component {
public:
    using PublicState = EnhancedButton::PublicState;

    struct ButtonUIStateData {
        // `ApplyThisState` goes through this reference, so it must be set before that is called.
        Ref<ButtonUIState> parent;
        PublicState publicState = PublicState::Normal;
        Color imageColor = Color::White;
        SpritePtr targetSprite;
        FontStyle fontStyle = FontStyle::None;
        Color textColor = Color::White;

        void Describe(Fields& field);

        // Aids for tuning a look.

        void CopySettings() const;
        /// Checks the record on the clipboard, and applies nothing.
        void PasteSettings() const;
        void ApplyThisState() const { parent->ApplyState(publicState); }
    };

    // When off, the button's changes are ignored, but a direct `ApplyState` still works.
    bool listenButtonStates = true;
    Ref<CanvasImage> targetGraphic;
    Ref<EnhancedButton> enhancedButton;
    bool canChangeSprite = false;
    // Gates both text switches below: when off, neither style nor colour is touched.
    bool canChangeTextProperties = false;
    Ref<Label> targetText;
    bool changeFontStyle = false;
    bool changeTextColor = true;
    ButtonUIStateData normalState;
    ButtonUIStateData highlightedState;
    ButtonUIStateData pressedState;
    ButtonUIStateData selectedState;
    ButtonUIStateData disabledState;

    void ApplyState(PublicState publicState) const;
    const ButtonUIStateData& GetState(PublicState publicState) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStateChanged(PublicState state);
};

} // namespace tolvane
