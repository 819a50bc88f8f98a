#pragma once

#include "engine/canvas/TextField.h"

namespace tolvane {

/// A field for a name, which goes back to the last accepted one when an edit ends too short or too long.
class InputFieldWidget final : public Component {
public:
    Ref<TextField> inputField;
    int minLength = 3;
    int maxLength = 15;

    /// Whether a new name was accepted, the field's text after that, and the length rule; no rule when nothing changed.
    Event<bool, const std::string&, const std::string&> OnInputFieldEndEdit;
    Event<> OnInputFieldSelect;

    /// Accepts the text unchecked.
    void SetText(std::string_view text);
    void EnableInputField() { inputField->BeginEditing(); }
    void DisableInputField() { inputField->EndEditing(); }
    /// Cuts the field's text to `maxLength`.
    void OnValueChanged(const std::string& text);
    void ValidateInput(const std::string& text);

private:
    void OnCreate() override;

    std::string _previousText;
};

} // namespace tolvane
