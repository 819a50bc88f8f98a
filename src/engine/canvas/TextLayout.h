#pragma once

#include "engine/canvas/Font.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Flags; combine them with `|`.
enum class FontStyle : std::uint8_t { None = 0, Bold = 1, Italic = 2, UpperCase = 4 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool HasStyle(FontStyle styles, FontStyle style) {
    return (static_cast<int>(styles) & static_cast<int>(style)) != 0;
}

/// What becomes of a text that is larger than its rectangle.
enum class TextOverflow : std::uint8_t {
    Spill,
    Shrink,   ///< set smaller, down to 62%; a line that is still too long ends in an ellipsis
    Ellipsis, ///< lines that are too long are cut
};

/// Everything that decides where the glyphs of a text go.
struct TextStyle {
    float size = 32.0f;        // canvas units an em
    float smallestSize = 0.0f; // no tag sets a smaller em
    FontWeight weight = FontWeight::Medium;
    FontStyle style = FontStyle::None;
    Vec2 alignment{0.5f};       // (0, 0) bottom left to (1, 1) top right
    float letterSpacing = 0.0f; // em
    float lineSpacing = 1.0f;
    TextOverflow overflow = TextOverflow::Spill;
    bool wraps = false;
    bool evenDigits = false; // all digits equally wide, so that a running number stands still
    /// Reads <color=#RRGGBB[AA]>, <size=20>, <size=60%>, <b>, <i> and their closing tags. Off for whatever a player
    /// typed or a peer sent.
    bool readsTags = true;

    bool operator==(const TextStyle&) const = default;
};

/// Sets UTF-8 text into lines of glyphs. Reusing one layout allocates only when a text is longer than all before it.
class TextLayout {
public:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

    struct Glyph {
        const Font* font = nullptr;
        GlyphId id = 0;
        char32_t character = 0;
        Vec2 pen{0.0f}; // from the top left of the box; Y is up, so it is negative
        float size = 0.0f;
        float advance = 0.0f; // em, with spacing and kerning
        float inset = 0.0f;   // em; centres a narrow digit in its cell
        std::optional<Color> color;
        bool isItalic = false;
    };

    /// Sets the text into a box. An unbounded side is taken to be as long as the text.
    void Set(std::string_view text, const TextStyle& style, Vec2 box);

    /// One for each character that is not part of a tag, blanks and line feeds included.
    std::span<const Glyph> Glyphs() const { return _glyphs; }
    Vec2 Size() const { return _size; }

    static std::string StripTags(std::string_view text);

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
        float size = 0.0f; // of its largest glyph
    };

    void Shape(std::string_view text, const TextStyle& style);
    void BreakLines(const TextStyle& style, float width, float scale);
    /// Whether a line may break after this glyph: a blank, but not the one between a number and its unit.
    bool IsBreak(std::size_t blank) const;
    /// Moves a word down to a paragraph's short last word, so that it does not stand alone.
    void KeepShortLastWordsCompany(float width, float scale);
    void Measure(const TextStyle& style, float scale);
    float ShrinkToFit(const TextStyle& style, Vec2 box);
    void CutLongLines(float width, float scale);
    void Place(const TextStyle& style, Vec2 box, float scale);

    std::vector<Glyph> _glyphs;
    std::vector<Line> _lines;
    Vec2 _size{0.0f};
};

} // namespace tolvane
