#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tolvane {

enum class FontWeight : std::uint8_t { Medium, SemiBold, Bold, Black };

using GlyphId = std::uint16_t;

/// One installed typeface: Inter in one of its weights, or the icons. Lengths are in ems. Fonts are opened on first use
/// and live as long as the process; one that is not installed throws an error that names its package.
class Font {
public:
    static constexpr float Ascent = 0.969f;
    static constexpr float LineHeight = 1.21f;

    /// A glyph's coverage, rows from the top; `left` and `top` lead from the pen to its top left corner, Y up.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };

    static const Font& Text(FontWeight weight);
    static const Font& Icons();

    ~Font();

    /// 0, the "missing" box, when the font has no such character.
    GlyphId Find(char32_t character) const;
    /// 0 when the font has no glyph of that name.
    GlyphId FindNamed(std::string_view name) const;

    float Advance(GlyphId glyph) const;
    float Kerning(GlyphId left, GlyphId right) const;
    Bitmap Rasterise(GlyphId glyph, int pixelsPerEm) const;

private:
    struct Face;

    Font(const char* path, const char* package);

    std::unique_ptr<Face> _face;
};

} // namespace tolvane
