/*
 * Holds a text field to a length range. When an edit ends, the text is either accepted and
 * remembered in `_previousText` or replaced by the text remembered there, and
 * `OnInputFieldEndEdit` is told the outcome.
 */
#include "ui/widgets/InputFieldWidget.h"

#include "engine/core/Strings.h"

#include <fmt/format.h>

namespace tolvane {

void InputFieldWidget::OnCreate() {
    inputField->characterLimit = maxLength;
    inputField->EditEnded.Add(this, &InputFieldWidget::ValidateInput);
    inputField->Selected.Add(this, [this](const std::string&) { OnInputFieldSelect(); });
}

void InputFieldWidget::SetText(std::string_view text) {
    _previousText = text;
    inputField->SetText(_previousText);
}

void InputFieldWidget::OnValueChanged(const std::string& text) {
    if (strings::Utf16Length(text) > maxLength) {
        inputField->SetText(std::string(strings::Truncate(text, maxLength)));
    }
}

void InputFieldWidget::ValidateInput(const std::string& text) {
    const int length = strings::Utf16Length(text);
    const bool isValid = length >= minLength && length <= maxLength;
    // Compared before `_previousText` is overwritten below, or every valid text would look
    // unchanged.
    const bool isNew = text != _previousText;
    OnValueChanged(text);
    if (isValid) {
        _previousText = text;
    } else {
        // With limits of 3 and 10, a text of 12 is first cut to 10 by `OnValueChanged`, then
        // replaced here by the last accepted one.
        inputField->SetText(_previousText);
    }
    const std::string rule = fmt::format("Username must be between {} and {} characters.", minLength, maxLength);
    OnInputFieldEndEdit(isValid && isNew, std::string(inputField->Text()), isNew ? rule : "");
}

} // namespace tolvane
