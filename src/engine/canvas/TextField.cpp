/*
 * Stores the text as UTF-8 but edits it as code points: a keystroke decodes it, changes it at the
 * caret and encodes it again. A press or a selection begins an edit and captures the keyboard;
 * frames then feed it keystrokes until a finishing key, a deselection, or a field that is unusable
 * or faded out ends it. The caret counts code points and also indexes the label's glyphs, so the
 * two must match one to one.
 */
#include "engine/canvas/TextField.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

constexpr double BlinkSeconds = 0.53;
constexpr double FadeInGrace = 0.1; // s; a view that begins to fade in is still at zero
constexpr float CaretRoom = 4.0f;   // canvas units kept free to the right of the caret

/// Bytes that are not UTF-8 count as one replacement character each, as they do in a label.
std::u32string Decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        characters += strings::PopCodePoint(text);
    }
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        strings::AppendCodePoint(text, character);
    }
    return text;
}

} // namespace

void TextField::SetText(std::string_view text) {
    if (text != _text) {
        SetTextSilently(text);
        // Listeners get a copy, so one that sets the text again doesn't change the argument under
        // the others.
        ValueChanged(std::string(_text));
    }
}

void TextField::SetTextSilently(std::string_view text) {
    _text = text;
    // The old caret may lie beyond the new text, so it goes to the end.
    _editing.caret = Decode(_text).size();
    ShowText();
}

void TextField::BeginEditing() {
    if (IsEditing() || !IsUsable()) {
        return;
    }
    // A masked text can't be edited in place, since nobody sees where the caret stands in it: a press takes it whole.
    const bool selectsAll = (selectsAllOnEdit || isPassword) && !_text.empty();
    // Marked active before Select, which may lead back here through OnSelect; the guard above then
    // stops the second start.
    _editing = Editing{true, Decode(_text).size(), Time::Real(), selectsAll};
    Select();
    Input::CaptureKeyboard(true);
    ShowText();
    Selected(std::string(_text));
}

void TextField::EndEditing() {
    if (!IsEditing()) {
        return;
    }
    // Cleared before the event, so a listener that ends the edit again has no effect.
    _editing.isActive = false;
    Input::CaptureKeyboard(false);
    ShowText();
    EditEnded(std::string(_text));
}

void TextField::OnPointerDown(const CanvasPointer& pointer) {
    if (!label) {
        return;
    }
    // Measured before the edit begins, since that puts the caret at the end and may scroll the
    // label under the pointer.
    const float x = label->GetRect().ScreenToLocal(pointer.position).x - label->GetRect().LocalRect().x;
    // Read before the calls below can start an edit. The press that starts one may leave the whole
    // text selected; a later press drops that selection and just places the caret.
    const bool wasEditing = IsEditing();
    Control::OnPointerDown(pointer);
    BeginEditing();
    if (wasEditing) {
        _editing.isAllSelected = false;
    }

    std::size_t& index = _editing.caret;
    index = 0;
    // The caret goes to the nearer edge of a glyph: with edges at 0, 10 and 22, an x of 14 passes
    // the middle at 5 but not the one at 16, which gives index 1.
    while (index < label->Layout().Glyphs().size() && x > (CaretOffset(index) + CaretOffset(index + 1)) / 2.0f) {
        ++index;
    }
}

void TextField::OnSelect() {
    Control::OnSelect();
    BeginEditing();
}

void TextField::OnDeselect() {
    Control::OnDeselect();
    EndEditing();
}

void TextField::OnEnable() {
    Control::OnEnable();
    ShowText();
}

void TextField::OnFrame() {
    // A view that is hidden by fading stays active, and must not keep the keyboard.
    if (IsEditing() && (!IsUsable() || IsFadedOut())) {
        EndEditing();
    }
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Asked for each stroke, since Return or Escape may end the edit and the remaining strokes
        // of the frame must not reach the text.
        if (IsEditing()) {
            // Restarting the blink keeps the caret lit during typing.
            _editing.blinkStart = Time::Real();
            PressKey(stroke.key);
            Type(stroke.text);
        }
    }
    if (IsEditing()) {
        ShowCaret();
    }
}

bool TextField::IsFadedOut() const {
    for (const CanvasRect* rect = &GetRect(); rect; rect = rect->ParentRect()) {
        const FadeGroup* group = rect->GetCompanions().group;
        if (group && group->alpha <= 0.0f && !group->catchesPointer) {
            // The blink starts with the edit, so it also serves as the clock for the grace period.
            return Time::Real() - _editing.blinkStart > FadeInGrace;
        }
    }
    return false;
}

void TextField::Type(std::string_view typed) {
    // Characters are tried one by one against the text as it then stands, so a rejected one
    // doesn't hold back those after it. A selected text counts as empty here, but is replaced only
    // once a character is accepted.
    for (char32_t character : Decode(typed)) {
        const std::string before = _editing.isAllSelected ? std::string() : _text;
        std::u32string characters = Decode(before);
        const std::size_t index = std::min(_editing.caret, characters.size());
        if (validator && !strings::IsControl(character)) {
            // The validator gets the caret in UTF-16 units, not code points: after one letter and
            // one emoji it is 3, not 2. It may swap the character, or return 0 to refuse it.
            character = validator(before, strings::Utf16Length(Encode(characters.substr(0, index))), character);
        }
        characters.insert(index, 1, character);
        const std::string text = Encode(characters);
        // The limit counts UTF-16 units too, so an emoji uses up two; zero or less means no limit.
        if (character != 0 && !strings::IsControl(character) &&
            (characterLimit <= 0 || strings::Utf16Length(text) <= characterLimit)) {
            _editing.isAllSelected = false;
            Edit(text, index + 1);
        }
    }
}

void TextField::PressKey(std::string_view key) {
    std::u32string characters = Decode(_text);
    std::size_t& index = _editing.caret;
    index = std::min(index, characters.size());
    const bool movesCaret =
        key == "Backspace" || key == "Delete" || key == "Left" || key == "Right" || key == "Home" || key == "End";
    // Any of these keys drops the selection, but only the two deleting ones clear the text. The
    // others fall through and move the caret from where it stood. Testing movesCaret first leaves
    // the selection alone for all other keys.
    if (movesCaret && std::exchange(_editing.isAllSelected, false) && (key == "Backspace" || key == "Delete")) {
        Edit(std::string(), 0);
    } else if (key == "Backspace" && index > 0) {
        Edit(Encode(characters.erase(index - 1, 1)), index - 1);
    } else if (key == "Delete" && index < characters.size()) {
        Edit(Encode(characters.erase(index, 1)), index);
    } else if (key == "Left" && index > 0) {
        --index;
    } else if (key == "Right" && index < characters.size()) {
        ++index;
    } else if (key == "Home" || key == "End") {
        index = key == "Home" ? 0 : characters.size();
    } else if (key == "Return" || key == "Keypad Enter") {
        // Submitted comes while the edit is still active; the keyboard is released before the
        // button acts.
        Submitted(std::string(_text));
        EndEditing();
        if (submitButton) {
            submitButton->OnPointerClick({});
        }
    } else if (key == "Escape") {
        EndEditing();
    }
}

void TextField::Edit(const std::string& text, std::size_t caretIndex) {
    _text = text;
    // Set before ShowText, which places the caret; listeners are called last, when text, caret and
    // label agree.
    _editing.caret = caretIndex;
    ShowText();
    ValueChanged(text);
}

float TextField::CaretOffset(std::size_t character) const {
    const auto glyphs = label->Layout().Glyphs();
    if (character == 0 || glyphs.empty()) {
        return 0.0f;
    }
    const TextLayout::Glyph& before = glyphs[std::min(character, glyphs.size()) - 1];
    // The right edge of the glyph before the caret: a pen at 30 with an advance of 0.5 at size 20
    // gives 40.
    return before.pen.x + before.advance * before.size;
}

void TextField::ShowText() {
    if (label) {
        // Typed tags must appear as plain characters, or the caret would no longer match the
        // glyphs. The mask likewise has one bullet for each code point.
        label->EditStyle().readsTags = false;
        label->SetText(isPassword ? Encode(std::u32string(Decode(_text).size(), U'\u2022')) : _text);
    }
    if (placeholder) {
        placeholder->opacity = _text.empty() ? 1.0f : 0.0f;
    }
    if (focusRing) {
        focusRing->opacity = IsEditing() ? 1.0f : 0.0f;
    }
    ShowCaret();
}

void TextField::ShowCaret() {
    if (!label) {
        return;
    }
    CanvasRect& line = label->GetRect();
    const float x = IsEditing() ? CaretOffset(_editing.caret) : 0.0f;
    const float room = line.Size().x - CaretRoom;
    const float furthest = std::max(0.0f, label->Layout().Size().x - room);
    // Scrolls just enough to keep the caret in view. With a room of 196 and a text of 300, a caret
    // at the end shifts the line by 104; moving it to 50 reduces the shift to 50. The bound by
    // furthest pulls the line back when the text gets shorter, and outside an edit x is 0, which
    // shows the beginning.
    const float shift = math::Clamp(std::min(-line.AnchoredPosition().x, furthest), x - room, x);
    line.SetAnchoredPosition({-std::max(shift, 0.0f), line.AnchoredPosition().y});
    if (selection) {
        const bool isShown = IsEditing() && _editing.isAllSelected;
        selection->opacity = isShown ? 1.0f : 0.0f;
        CanvasRect& box = selection->GetRect();
        box.SetSizeDelta({isShown ? CaretOffset(label->Layout().Glyphs().size()) : 0.0f, box.SizeDelta().y});
    }
    if (caret) {
        // Lit for the first 0.53 s of each 1.06 s.
        const bool isLit = std::fmod(Time::Real() - _editing.blinkStart, 2.0 * BlinkSeconds) < BlinkSeconds;
        caret->opacity = IsEditing() && isLit ? 1.0f : 0.0f;
        caret->GetRect().SetAnchoredPosition({x, 0.0f});
    }
}

} // namespace tolvane
