#pragma once

#include "engine/canvas/Control.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace tolvane {

class Button;
class Label;

/// One line of typed text. A press starts the editing; Enter, Escape or a press elsewhere ends it, and keeps the text.
/// Meanwhile it has the keyboard to itself.
class TextField final : public Control {
public:
    /// Gives the character to insert at `index` (UTF-16 units into the text so far), or 0 to refuse it.
    using Validator = std::function<char32_t(const std::string& text, int index, char32_t character)>;

    /// Fills a masked parent, in which it is shifted to keep the caret in sight. It shows the text as typed: tags in it
    /// are not obeyed.
    Ref<Label> label;
    Ref<Label> placeholder; // optional; shown while the text is empty
    Ref<Visual> caret;      // optional; a child of the label
    Ref<Visual> focusRing;  // optional; shown while editing
    /// Optional; a child of the label, on its left, that is stretched over the text while all of it is selected.
    Ref<Visual> selection;
    /// Optional: the button that sends the form. Enter that ends the typing presses it too, so that one Enter does
    /// what it does when nothing is being typed.
    Ref<Button> submitButton;
    /// Editing starts with the whole text selected: a typed character replaces it and Backspace clears it, while a
    /// press in the text or a caret key keeps it. A password field always starts so.
    bool selectsAllOnEdit = false;
    int characterLimit = 0; // UTF-16 units that can be typed; 0 is no limit
    bool isPassword = false;
    Validator validator;

    Event<const std::string&> ValueChanged;
    Event<const std::string&> Selected;
    Event<const std::string&> Submitted; // by Enter, before `EditEnded`
    Event<const std::string&> EditEnded;

    const std::string& Text() const { return _text; }
    /// Neither applies the limit or the validator.
    void SetText(std::string_view text);
    void SetTextSilently(std::string_view text);

    bool IsEditing() const { return _editing.isActive; }
    void BeginEditing();
    void EndEditing();

    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    struct Editing {
        bool isActive = false;
        std::size_t caret = 0; // characters before it
        double blinkStart = 0.0;
        bool isAllSelected = false;
    };

    void OnEnable() override;
    void OnFrame() override;
    bool IsFadedOut() const;
    void Type(std::string_view typed);
    void PressKey(std::string_view key);
    void Edit(const std::string& text, std::size_t caretIndex);
    float CaretOffset(std::size_t character) const;
    void ShowText();
    void ShowCaret();

    std::string _text;
    Transient<Editing> _editing;
};

} // namespace tolvane
