/*
 * Opens the installed typefaces through FreeType and answers for their glyphs, measures, kerning
 * and bitmaps. `Text` and `Icons` create each font on first request and keep it, so the references
 * they return stay valid. The constructor reads the kerning and prepares an empty cache of
 * advances, which `Advance` fills as glyphs are asked for. Font units become ems through one
 * factor per face, while `Rasterise` works in pixels.
 */
#include "engine/canvas/Font.h"

#include "engine/canvas/KerningTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace tolvane {

namespace {

// Indexed by the value of `FontWeight`, so both must keep the same order.
constexpr std::array TextFiles = {
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf",
    "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Black.otf",
};
constexpr const char* IconFile =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
constexpr float UnknownAdvance = -1.0f;

// The first load has no buffer and only reports the table's length; the second fills the bytes. A
// face without the table gets an empty `KerningTable`.
KerningTable ReadKerning(FT_Face face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes(length);
    FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, bytes.data(), &length);
    return KerningTable(std::move(bytes));
}

} // namespace

struct Font::Face {
    // This also frees the face opened from the library, and it runs too when the constructor of
    // `Font` throws.
    ~Face() { FT_Done_FreeType(library); }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float emsPerUnit = 0.0f;
    KerningTable kerning;
    // By glyph id. The const methods can fill it because a `unique_ptr` doesn't pass its constness
    // on.
    std::vector<float> advances;
};

const Font& Font::Text(FontWeight weight) {
    static std::array<std::unique_ptr<Font>, TextFiles.size()> fonts;
    const auto index = static_cast<std::size_t>(weight);
    if (!fonts[index]) {
        // If the font can't be opened, the slot stays null and the next call tries again.
        fonts[index].reset(new Font(TextFiles[index], "fonts-inter"));
    }
    return *fonts[index];
}

const Font& Font::Icons() {
    static const Font icons(IconFile, "fonts-materialdesignicons-webfont");
    return icons;
}

Font::Font(const char* path, const char* package) : _face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&_face->library) != 0 || FT_New_Face(_face->library, path, 0, &_face->face) != 0) {
        throw std::runtime_error(fmt::format("Cannot open the font {}; install the package {}.", path, package));
    }
    // With 2000 units to the em, an advance of 1000 units comes out as 0.5.
    _face->emsPerUnit = 1.0f / static_cast<float>(_face->face->units_per_EM);
    _face->kerning = ReadKerning(_face->face);
    _face->advances.assign(static_cast<std::size_t>(_face->face->num_glyphs), UnknownAdvance);
}

// Defined here, where `Face` is complete, as the `unique_ptr` needs in order to delete it.
Font::~Font() = default;

GlyphId Font::Find(char32_t character) const {
    return static_cast<GlyphId>(FT_Get_Char_Index(_face->face, character));
}

GlyphId Font::FindNamed(std::string_view name) const {
    // FreeType wants a terminated string, which a `string_view` doesn't promise.
    return static_cast<GlyphId>(FT_Get_Name_Index(_face->face, std::string(name).c_str()));
}

float Font::Advance(GlyphId glyph) const {
    // An id beyond the face's glyphs throws `std::out_of_range`.
    float& advance = _face->advances.at(glyph);
    if (advance == UnknownAdvance) {
        FT_Fixed units = 0;
        FT_Get_Advance(_face->face, glyph, FT_LOAD_NO_SCALE, &units);
        advance = static_cast<float>(units) * _face->emsPerUnit;
    }
    return advance;
}

float Font::Kerning(GlyphId left, GlyphId right) const {
    return static_cast<float>(_face->kerning.Find(left, right)) * _face->emsPerUnit;
}

Font::Bitmap Font::Rasterise(GlyphId glyph, int pixelsPerEm) const {
    FT_Set_Pixel_Sizes(_face->face, 0, static_cast<FT_UInt>(pixelsPerEm));
    if (FT_Load_Glyph(_face->face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
        return {};
    }
    const FT_GlyphSlotRec& slot = *_face->face->glyph;
    Bitmap bitmap{
        static_cast<int>(slot.bitmap.width), static_cast<int>(slot.bitmap.rows), slot.bitmap_left, slot.bitmap_top, {}};
    for (std::ptrdiff_t row = 0; row < bitmap.height; ++row) {
        // Rows lie `pitch` bytes apart, which may be more than the width; only the width is
        // copied, so `coverage` is tightly packed.
        const std::uint8_t* source = slot.bitmap.buffer + row * slot.bitmap.pitch;
        bitmap.coverage.insert(bitmap.coverage.end(), source, source + bitmap.width);
    }
    return bitmap;
}

} // namespace tolvane
