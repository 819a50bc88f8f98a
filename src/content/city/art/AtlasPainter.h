#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Image.h"

#include <string_view>

namespace tolvane {

/// Paints one tile of a large image, in pixels from the tile's bottom left corner.
///
/// Unlike ImagePainter it writes alpha as it is given, because the facade shader reads alpha 0 as glass, and it works
/// on bytes, because the atlas has four million pixels.
class AtlasPainter {
public:
    AtlasPainter(Image& image, IVec2 origin, IVec2 size) : _image(image), _origin(origin), _size(size) {}

    /// A part of this tile, with its own origin.
    AtlasPainter Part(int x, int y, int width, int height) const {
        return {_image, _origin + IVec2(x, y), {width, height}};
    }
    int Width() const { return _size.x; }
    int Height() const { return _size.y; }

    void Fill(Color color) const { Fill(0, 0, _size.x, _size.y, color); }
    void Fill(int x, int y, int width, int height, Color color) const { Fade(x, y, width, height, color, color); }
    void Fade(int x, int y, int width, int height, Color bottom, Color top) const;
    /// Darkens what is there by a factor that runs from the bottom row to the top one.
    void Shade(int x, int y, int width, int height, float bottom, float top) const;
    void Line(Vec2 from, Vec2 to, float width, Color color) const;
    void Disc(Vec2 center, float radius, Color color) const { Line(center, center, 2.0f * radius, color); }
    void Text(std::string_view text, const Rect& box, Color color) const;

private:
    /// The part of a row that lies within the tile.
    std::span<Color32> Row(int x, int y, int width) const;

    Image& _image;
    IVec2 _origin;
    IVec2 _size;
};

} // namespace tolvane
