#pragma once

#include "engine/canvas/Font.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace tolvane {

/// One single-channel image that holds the distance field of every glyph and icon drawn so far, so that all text shares
/// a texture and stays sharp at any size. A texel of 128 lies on the outline, and higher ones inside it.
class GlyphAtlas {
public:
    static constexpr int Size = 2048; // texels a side
    static constexpr int TexelsPerEm = 72;
    static constexpr int Reach = 12; // texels from the outline to the values 0 and 255

    /// Where a glyph is. Both boxes hold its ink alone; the field goes on for `Reach` texels around them.
    struct Entry {
        Vec2 min{0.0f}; // ems from the pen
        Vec2 max{0.0f};
        Vec2 texelMin{0.0f}; // the texel position of `min`; rows run upwards

        bool IsBlank() const { return max.x <= min.x; }
    };

    struct Rows {
        int first = 0;
        int count = 0;
    };

    /// Makes the glyph's field on first use. It is blank when there is no room left, until `RecycleIfFull`.
    Entry Get(const Font& font, GlyphId glyph);

    /// Starts afresh when a glyph found no room. Call it between frames: it voids every entry.
    void RecycleIfFull();

    /// Row by row from the bottom, `Size` texels to a row, as far up as the filled shelves reach.
    std::span<const std::uint8_t> Texels() const { return _texels; }

    /// The rows written since the last call.
    Rows TakeChangedRows();

private:
    Entry Add(const Font::Bitmap& bitmap);

    std::vector<std::uint8_t> _texels;
    std::map<std::pair<const Font*, GlyphId>, Entry> _entries;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _firstChangedRow = Size;
    bool _isFull = false;
};

} // namespace tolvane
