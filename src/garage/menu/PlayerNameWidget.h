#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace tolvane {

class CanvasRect;
class EnhancedButton;
class Label;
class TextField;

/// The name that other players see in online rooms, on a chip; a tap opens a card to change it. The card takes letters,
/// digits, blanks and '_' up to the longest name, proposes random names and stores nothing until Save. The rule of a
/// valid name and its storage are the save system's. Works by itself: nothing else calls it, and any reference may be
/// missing.
class PlayerNameWidget final : public Component {
public:
    Ref<EnhancedButton> chipButton;
    Ref<Label> chipNameText;
    Ref<SceneObject> editPanelRoot;
    Ref<CanvasRect> cardRoot;
    Ref<EnhancedButton> dimButton;
    Ref<EnhancedButton> closeButton;
    Ref<TextField> nameInput;
    Ref<EnhancedButton> randomButton;
    Ref<EnhancedButton> saveButton;

    bool IsPanelOpen() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RefreshChip();
    void OpenPanel();
    void ClosePanel();
    void OnRandomClicked();
    void OnNameEditEnded(const std::string& text);
    void OnSaveClicked();
    static char32_t ValidateNameChar(const std::string& text, int index, char32_t character);
    void SubscribeToSaveEvents();
    void UnsubscribeFromSaveEvents();
};

} // namespace tolvane
