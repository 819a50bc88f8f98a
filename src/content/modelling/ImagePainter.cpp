/*
 * Paints shapes into an array of pixels. Each shape method gives `Shape` a bounding box and a
 * function for the signed distance to its edge; `Shape` turns distance into coverage and hands the
 * pixels to `Blend`. `Fill` and `Stamp` call `Blend` directly, while `Mottle` alters the pixels in
 * place and so affects only what was painted before it. The softness holds for later shapes until
 * it is set again.
 */
#include "content/modelling/ImagePainter.h"

#include "content/modelling/Noise.h"
#include "content/modelling/Outline.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

Brush Brush::Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor) {
    // Divided by the squared length, so that the dot product is 0 at `from` and 1 at `to`: between
    // (0, 0) and (0, 10), y = 5 gives 0.5. The floor avoids a division by zero when the ends
    // coincide; `fromColor` then fills everything.
    const Vec2 gradient = (to - from) / std::max(glm::dot(to - from, to - from), 1e-12f);
    return Brush([=](Vec2 point) { return math::Lerp(fromColor, toColor, glm::dot(point - from, gradient)); });
}

Brush Brush::Radial(Vec2 center, float radius, Color inner, Color outer) {
    return Brush([=](Vec2 point) { return math::Lerp(inner, outer, glm::distance(point, center) / radius); });
}

ImagePainter::ImagePainter(int width, int height, Color background)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, background) {}

ImagePainter& ImagePainter::SetSoftness(float pixels) {
    // Kept above zero because `Shape` divides by it.
    _softness = std::max(pixels, 1e-3f);
    return *this;
}

// Does not check (x, y), so callers must clip first. An opaque colour at coverage 0.5 over alpha
// 0.5 gives alpha 0.5 + 0.5 * 0.5 = 0.75, and the colour moves 0.5 / 0.75, two thirds of the way.
void ImagePainter::Blend(int x, int y, Color color, float coverage) {
    Color& pixel = _pixels[y * _width + x];
    const float added = color.a * coverage;
    const float alpha = added + pixel.a * (1.0f - added);
    // A pixel that stays clear still takes the colour, so that filtering draws no dark fringe around the shape.
    pixel = math::Lerp(pixel, color, alpha > 0.0f ? added / alpha : 1.0f);
    pixel.a = alpha;
}

void ImagePainter::Shape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& distance, const Brush& brush) {
    // Grown by the softness to make room for the fade, then clamped, so that a shape off the image
    // leaves the loops empty.
    const glm::ivec2 first(glm::clamp(glm::floor(min - _softness), Vec2(0.0f), Size()));
    const glm::ivec2 end(glm::clamp(glm::ceil(max + _softness), Vec2(0.0f), Size()));
    for (int y = first.y; y < end.y; ++y) {
        for (int x = first.x; x < end.x; ++x) {
            const Vec2 center = Vec2(x, y) + 0.5f;
            const float edge = distance(center) / _softness;
            if (edge < 1.5f) {
                // Coverage is 1 from half a softness inside the edge, 0.5 on it and 0 from half a
                // softness outside. At softness 4, a pixel 1 outside has an `edge` of 0.25 and
                // coverage 0.16. Further out, up to 1.5, only the colour of clear pixels changes.
                Blend(x, y, brush.At(center), glm::smoothstep(0.0f, 1.0f, 0.5f - edge));
            }
        }
    }
}

void ImagePainter::Fill(const Brush& brush) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            Blend(x, y, brush.At(Vec2(x, y) + 0.5f), 1.0f);
        }
    }
}

void ImagePainter::Rectangle(Vec2 min, Vec2 max, const Brush& brush, float cornerRadius) {
    const Vec2 center = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    const float radius = std::min({cornerRadius, half.x, half.y});
    const auto distance = [&](Vec2 point) {
        // Measured from an inner rectangle whose corners are the centres of the rounding; taking
        // off `radius` at the end moves the edge back out.
        const Vec2 beyond = glm::abs(point - center) - half + radius;
        return glm::length(glm::max(beyond, 0.0f)) + std::min(std::max(beyond.x, beyond.y), 0.0f) - radius;
    };
    Shape(min, max, distance, brush);
}

void ImagePainter::Circle(Vec2 center, float radius, const Brush& brush) {
    Shape(center - radius, center + radius, [&](Vec2 point) { return glm::distance(point, center) - radius; }, brush);
}

void ImagePainter::Ring(Vec2 center, float radius, float width, const Brush& brush) {
    const auto distance = [&](Vec2 point) { return std::abs(glm::distance(point, center) - radius) - width * 0.5f; };
    Shape(center - radius - width, center + radius + width, distance, brush);
}

void ImagePainter::Line(Vec2 from, Vec2 to, float width, const Brush& brush) {
    const Vec2 points[] = {from, to};
    Polyline(points, width, brush);
}

void ImagePainter::Polyline(std::span<const Vec2> points, float width, const Brush& brush) {
    if (points.size() < 2) {
        return;
    }
    const auto distance = [&](Vec2 point) {
        float nearest = INFINITY;
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Only the nearest segment counts, so the line is one shape and a translucent brush is
            // not laid twice at the joints.
            nearest = std::min(nearest, outline::DistanceToSegment(point, points[i - 1], points[i]));
        }
        return nearest - width * 0.5f;
    };
    const auto [min, max] = outline::Extent(points);
    Shape(min - width, max + width, distance, brush);
}

void ImagePainter::Polygon(std::span<const Vec2> outline, const Brush& brush) {
    if (outline.size() < 3) {
        return;
    }
    const auto [min, max] = outline::Extent(outline);
    Shape(min, max, [&](Vec2 point) { return outline::SignedDistance(outline, point); }, brush);
}

void ImagePainter::Stamp(const ImagePainter& image, int x, int y) {
    // Clips to both images: at x = -1, column 0 is skipped and column 1 lands on 0.
    for (int row = std::max(0, -y); row < std::min(image._height, _height - y); ++row) {
        for (int column = std::max(0, -x); column < std::min(image._width, _width - x); ++column) {
            Blend(x + column, y + row, image.Pixel(column, row), 1.0f);
        }
    }
}

void ImagePainter::Mottle(float strength, int cells, std::uint32_t seed) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const float value = cells > 0
                                    ? noise::Fractal(Vec2(x, y) / Size() * static_cast<float>(cells), 3, seed, cells)
                                    : noise::White(x, y, seed);
            // A value of 0.5 gives a gain of 1; 0.75 at strength 0.1 gives 1.05.
            const float gain = 1.0f + strength * (value * 2.0f - 1.0f);
            Color& pixel = _pixels[y * _width + x];
            pixel = pixel.Shaded(gain);
        }
    }
}

Image ImagePainter::ToImage() const {
    Image image(_width, _height);
    std::ranges::copy(_pixels, image.Pixels().begin());
    return image;
}

// Made from a copy, so later painting does not reach the texture.
std::shared_ptr<Texture> ImagePainter::ToTexture() const {
    return std::make_shared<Texture>(ToImage());
}

} // namespace tolvane
