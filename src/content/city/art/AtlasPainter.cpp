/*
 * Paints fills, fades, lines and lettering straight into the pixels of one tile. Fades and shades
 * go row by row through Row, which cuts them to the tile; Line cuts its own bounding box instead,
 * and discs and text are made of lines.
 */
#include "content/city/art/AtlasPainter.h"

#include "content/city/art/Lettering.h"

#include <algorithm>

namespace tolvane {
namespace {

float Progress(int row, int height) {
    // Taken at the row's middle: four rows give 0.125, 0.375, 0.625 and 0.875.
    return (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
}

} // namespace

void AtlasPainter::Fade(int x, int y, int width, int height, Color bottom, Color top) const {
    for (int row = 0; row < height; ++row) {
        std::ranges::fill(Row(x, y + row, width), Color32(math::Lerp(bottom, top, Progress(row, height))));
    }
}

void AtlasPainter::Shade(int x, int y, int width, int height, float bottom, float top) const {
    for (int row = 0; row < height; ++row) {
        // In 256ths: a factor of 0.5 becomes 128 and turns 200 into 100. It must not exceed 1, as
        // the result has to fit a byte.
        const int factor = static_cast<int>(256.0f * math::Lerp(bottom, top, Progress(row, height)));
        const auto shaded = [factor](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * factor >> 8); };
        for (Color32& pixel : Row(x, y + row, width)) {
            pixel = {shaded(pixel.r), shaded(pixel.g), shaded(pixel.b), pixel.a};
        }
    }
}

void AtlasPainter::Line(Vec2 from, Vec2 to, float width, Color color) const {
    // The extra half pixel softens the edge: a line of width 3 covers half at 1.5 pixels from its
    // middle and nothing at 2.
    const float reach = 0.5f * width + 0.5f;
    const IVec2 min = glm::max(IVec2(glm::min(from, to) - reach), 0);
    const IVec2 max = glm::min(IVec2(glm::max(from, to) + reach) + 1, _size);
    const Vec2 step = to - from;
    // Keeps a line without length, which is how Disc draws, from dividing by zero.
    const float lengthSquared = std::max(math::LengthSquared(step), 1e-6f);
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            const Vec2 offset = Vec2(x, y) + 0.5f - from;
            const float coverage =
                reach - glm::length(offset - step * math::Clamp01(glm::dot(offset, step) / lengthSquared));
            if (coverage > 0.0f) {
                Color32& pixel = _image.At(_origin.x + x, _origin.y + y);
                pixel = math::Lerp(Color(pixel), color, coverage);
            }
        }
    }
}

void AtlasPainter::Text(std::string_view text, const Rect& box, Color color) const {
    for (const lettering::Stroke& stroke : lettering::Layout(text, box)) {
        Line(stroke.from, stroke.to, 0.19f * box.height, color);
    }
}

std::span<Color32> AtlasPainter::Row(int x, int y, int width) const {
    const int first = std::max(x, 0);
    const int end = std::min(x + width, _size.x);
    if (y < 0 || y >= _size.y || first >= end) {
        // An empty span lets the callers' loops pass over rows outside the tile.
        return {};
    }
    return {&_image.At(_origin.x + first, _origin.y + y), static_cast<std::size_t>(end - first)};
}

} // namespace tolvane
