#include "engine/canvas/TextLayout.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ranges>

#include <utf8proc.h>

namespace tolvane {

namespace {

constexpr float SmallestShrink = 0.62f;
constexpr float ShrinkStep = 0.96f;
constexpr float Slack = 0.05f; // canvas units; a text always fits the size that was measured for it
constexpr float LargestTagSize = 1000.0f;
// A paragraph's last line of one word looks stranded when the line before it is this many times as wide.
constexpr float LonelyShare = 2.0f;

/// The values that nested tags have set. Beyond its depth the innermost is replaced.
template <class T>
class TagStack {
public:
    explicit TagStack(T base) { _values[0] = base; }

    const T& Top() const { return _values[_top]; }
    void Push(T value) {
        _top = std::min(_top + 1, _values.size() - 1);
        _values[_top] = value;
    }
    void Pop() { _top -= _top > 0 ? 1 : 0; }

private:
    std::array<T, 8> _values{};
    std::size_t _top = 0;
};

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    if (std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16).ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    bits = text.size() == 7 ? bits << 8 | 0xFF : bits;
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255.0f; };
    return Color(channel(24), channel(16), channel(8), channel(0));
}

std::optional<float> ParseSize(std::string_view text, float baseSize) {
    const bool isPercent = text.ends_with('%');
    text.remove_suffix(isPercent ? 1 : 0);
    float value = 0.0f;
    const char* end = std::from_chars(text.data(), text.data() + text.size(), value).ptr;
    if (end != text.data() + text.size() || !(value > 0.0f && value <= LargestTagSize)) {
        return std::nullopt;
    }
    return isPercent ? baseSize * value / 100.0f : value;
}

/// Follows the tags of a text. Anything that is not a well-formed tag is ordinary text.
struct Markup {
    explicit Markup(float size) : baseSize(size), sizes(size) {}

    /// Takes a tag from the front of the text, if one stands there.
    bool Consume(std::string_view& text) {
        const std::size_t end = text.starts_with('<') ? text.find('>') : std::string_view::npos;
        if (end == std::string_view::npos || !Apply(text.substr(1, end - 1))) {
            return false;
        }
        text.remove_prefix(end + 1);
        return true;
    }

    bool Apply(std::string_view tag) {
        if (tag == "b" || tag == "/b") {
            isBold = tag == "b";
        } else if (tag == "i" || tag == "/i") {
            isItalic = tag == "i";
        } else if (tag == "/color") {
            colors.Pop();
        } else if (tag == "/size") {
            sizes.Pop();
        } else if (const auto color = tag.starts_with("color=") ? ParseColor(tag.substr(6)) : std::nullopt) {
            colors.Push(color);
        } else if (const auto size = tag.starts_with("size=") ? ParseSize(tag.substr(5), baseSize) : std::nullopt) {
            sizes.Push(*size);
        } else {
            return false;
        }
        return true;
    }

    float baseSize;
    TagStack<float> sizes;
    TagStack<std::optional<Color>> colors{std::nullopt};
    bool isBold = false;
    bool isItalic = false;
};

bool IsBlank(char32_t character) {
    return character <= U' ';
}

bool IsDigit(char32_t character) {
    return character >= U'0' && character <= U'9';
}

/// What may stand in a number besides its digits: "+2,500", "1.5", "-3", "40%".
bool IsNumberSign(char32_t character) {
    return character == U',' || character == U'.' || character == U'+' || character == U'-' || character == U'%' ||
           character == U'\u2212';
}

bool IsLetter(char32_t character) {
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

FontWeight Emboldened(FontWeight weight) {
    return weight >= FontWeight::Bold ? FontWeight::Black : FontWeight::Bold;
}

} // namespace

void TextLayout::Set(std::string_view text, const TextStyle& style, Vec2 box) {
    Shape(text, style);
    BreakLines(style, box.x, 1.0f);
    const float scale = style.overflow == TextOverflow::Shrink ? ShrinkToFit(style, box) : 1.0f;
    if (style.overflow != TextOverflow::Spill) {
        CutLongLines(box.x, scale);
    }
    Place(style, {std::isinf(box.x) ? _size.x : box.x, std::isinf(box.y) ? _size.y : box.y}, scale);
}

std::string TextLayout::StripTags(std::string_view text) {
    std::string plain;
    Markup markup(1.0f);
    while (!text.empty()) {
        if (!markup.Consume(text)) {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    return plain;
}

void TextLayout::Shape(std::string_view text, const TextStyle& style) {
    _glyphs.clear();
    Markup markup(style.size);
    const auto keepsCell = [&style](const Glyph& glyph) { return style.evenDigits && IsDigit(glyph.character); };
    while (!text.empty()) {
        if (style.readsTags && markup.Consume(text)) {
            continue;
        }
        Glyph glyph;
        glyph.character = strings::PopCodePoint(text);
        if (HasStyle(style.style, FontStyle::UpperCase)) {
            glyph.character = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(glyph.character)));
        }
        const bool isBold = markup.isBold || HasStyle(style.style, FontStyle::Bold);
        const Font& font = Font::Text(isBold ? Emboldened(style.weight) : style.weight);
        glyph.font = &font;
        glyph.id = font.Find(IsBlank(glyph.character) ? U' ' : glyph.character);
        glyph.size = std::max(markup.sizes.Top(), style.smallestSize);
        glyph.color = markup.colors.Top();
        glyph.isItalic = markup.isItalic || HasStyle(style.style, FontStyle::Italic);

        const float cell = font.Advance(keepsCell(glyph) ? font.Find(U'0') : glyph.id);
        glyph.inset = (cell - font.Advance(glyph.id)) / 2.0f;
        glyph.advance = cell + style.letterSpacing;
        if (!_glyphs.empty() && _glyphs.back().font == &font && !keepsCell(glyph) && !keepsCell(_glyphs.back())) {
            _glyphs.back().advance += font.Kerning(_glyphs.back().id, glyph.id);
        }
        _glyphs.push_back(glyph);
    }
}

void TextLayout::BreakLines(const TextStyle& style, float width, float scale) {
    _lines.clear();
    std::size_t begin = 0;
    std::size_t wordBegin = 0;  // where the last word that may start a line begins
    std::size_t blankAfter = 0; // past the last blank of the line, also one that holds a number to its unit
    float x = 0.0f;
    for (std::size_t i = 0; i < _glyphs.size();) {
        const Glyph& glyph = _glyphs[i];
        x += glyph.advance * glyph.size * scale;
        const bool isTooLong = style.wraps && i > begin && !IsBlank(glyph.character) && x > width + Slack;
        if (!isTooLong && glyph.character != U'\n') {
            wordBegin = IsBreak(i) ? i + 1 : wordBegin;
            blankAfter = IsBlank(glyph.character) ? i + 1 : blankAfter;
            ++i;
            continue;
        }
        // A word that fills a line on its own is broken where it meets the edge; a number and its unit that fill
        // one are parted.
        const std::size_t end = !isTooLong           ? i + 1
                                : wordBegin > begin  ? wordBegin
                                : blankAfter > begin ? blankAfter
                                                     : i;
        _lines.push_back({begin, end});
        i = begin = wordBegin = blankAfter = end;
        x = 0.0f;
    }
    _lines.push_back({begin, _glyphs.size()});
    if (style.wraps) {
        KeepShortLastWordsCompany(width, scale);
    }
    Measure(style, scale);
}

bool TextLayout::IsBreak(std::size_t blank) const {
    if (!IsBlank(_glyphs[blank].character)) {
        return false;
    }
    if (_glyphs[blank].character == U'\n' || blank + 1 >= _glyphs.size() || !IsLetter(_glyphs[blank + 1].character)) {
        return true;
    }
    // "90 KM/H", "2,500 GOLD": a number keeps its unit, the word after it.
    bool hasDigit = false;
    for (std::size_t i = blank; i > 0 && !IsBlank(_glyphs[i - 1].character); --i) {
        const char32_t character = _glyphs[i - 1].character;
        if (!IsDigit(character) && !IsNumberSign(character)) {
            return true;
        }
        hasDigit = hasDigit || IsDigit(character);
    }
    return !hasDigit;
}

void TextLayout::KeepShortLastWordsCompany(float width, float scale) {
    const auto widthOf = [&](std::size_t begin, std::size_t end) {
        float x = 0.0f;
        float inked = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            x += _glyphs[i].advance * _glyphs[i].size * scale;
            inked = IsBlank(_glyphs[i].character) ? inked : x;
        }
        return inked;
    };
    for (std::size_t k = 1; k < _lines.size(); ++k) {
        Line& last = _lines[k];
        Line& before = _lines[k - 1];
        const bool endsParagraph = k + 1 == _lines.size() || _glyphs[last.end - 1].character == U'\n';
        const bool wasWrapped = _glyphs[before.end - 1].character != U'\n';
        if (!endsParagraph || !wasWrapped) {
            continue;
        }
        // The last line is one word (or a number with its unit) that the break left alone.
        std::size_t inkEnd = last.end;
        while (inkEnd > last.begin && IsBlank(_glyphs[inkEnd - 1].character)) {
            --inkEnd;
        }
        const bool isOneWord =
            inkEnd > last.begin &&
            std::ranges::none_of(std::views::iota(last.begin, inkEnd), [this](std::size_t i) { return IsBreak(i); });
        const float lastWidth = widthOf(last.begin, last.end);
        if (!isOneWord || lastWidth * LonelyShare > widthOf(before.begin, before.end)) {
            continue;
        }
        // Take the word before it down to it, when the line before keeps a word and the two fit.
        std::size_t moved = before.end;
        while (moved > before.begin && IsBlank(_glyphs[moved - 1].character)) {
            --moved;
        }
        while (moved > before.begin && !(IsBreak(moved - 1))) {
            --moved;
        }
        if (moved <= before.begin || widthOf(moved, last.end) > width + Slack) {
            continue;
        }
        before.end = last.begin = moved;
    }
}

void TextLayout::Measure(const TextStyle& style, float scale) {
    _size = Vec2(0.0f);
    bool isFirst = true;
    for (Line& line : _lines) {
        line.width = 0.0f;
        line.size = line.begin == line.end ? style.size * scale : 0.0f;
        float x = 0.0f;
        for (const Glyph& glyph : std::span(_glyphs).subspan(line.begin, line.end - line.begin)) {
            x += glyph.advance * glyph.size * scale;
            line.width = IsBlank(glyph.character) ? line.width : x;
            line.size = std::max(line.size, glyph.size * scale);
        }
        _size.x = std::max(_size.x, line.width);
        _size.y += line.size * Font::LineHeight * (isFirst ? 1.0f : style.lineSpacing);
        isFirst = false;
    }
}

float TextLayout::ShrinkToFit(const TextStyle& style, Vec2 box) {
    // A single line's leading may hang out of the box: its ink is only about an em tall.
    const auto fits = [&] {
        const float height = _lines.size() == 1 ? _lines[0].size : _size.y;
        return _size.x <= box.x + Slack && height <= box.y + Slack;
    };
    float scale = 1.0f;
    while (!fits() && scale > SmallestShrink) {
        scale = std::max(scale * ShrinkStep, SmallestShrink);
        BreakLines(style, box.x, scale);
    }
    return scale;
}

void TextLayout::CutLongLines(float width, float scale) {
    for (Line& line : _lines) {
        if (line.width <= width + Slack) {
            continue;
        }
        line.width = 0.0f;
        bool isCut = false;
        for (Glyph& glyph : std::span(_glyphs).subspan(line.begin, line.end - line.begin)) {
            const GlyphId ellipsis = glyph.font->Find(U'\u2026');
            const float ellipsisAdvance = glyph.font->Advance(ellipsis);
            if (isCut) {
                glyph.id = glyph.font->Find(U' ');
                glyph.advance = 0.0f;
            } else if (line.width + (glyph.advance + ellipsisAdvance) * glyph.size * scale > width) {
                glyph.id = ellipsis;
                glyph.advance = ellipsisAdvance;
                isCut = true;
            }
            line.width += glyph.advance * glyph.size * scale;
        }
    }
    _size.x = std::ranges::max(_lines, {}, &Line::width).width;
}

void TextLayout::Place(const TextStyle& style, Vec2 box, float scale) {
    float bottom = (_size.y - box.y) * (1.0f - style.alignment.y);
    for (const Line& line : _lines) {
        bottom -= line.size * Font::LineHeight * (&line == _lines.data() ? 1.0f : style.lineSpacing);
        Vec2 pen((box.x - line.width) * style.alignment.x, bottom + line.size * (Font::LineHeight - Font::Ascent));
        for (Glyph& glyph : std::span(_glyphs).subspan(line.begin, line.end - line.begin)) {
            glyph.size *= scale;
            glyph.pen = pen;
            pen.x += glyph.advance * glyph.size;
        }
    }
}

} // namespace tolvane
