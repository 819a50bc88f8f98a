#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tolvane {

class Image;
class Texture;

/// What a shape is filled with: a colour, a gradient, or any function of the pixel's position.
class Brush {
public:
    Brush(Color color) : _color(color) {} // NOLINT(google-explicit-constructor): a colour is a brush
    explicit Brush(std::function<Color(Vec2)> shade) : _shade(std::move(shade)) {}

    static Brush Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor);
    static Brush Radial(Vec2 center, float radius, Color inner, Color outer);

    Color At(Vec2 point) const { return _shade ? _shade(point) : _color; }

private:
    Color _color{};
    std::function<Color(Vec2)> _shade;
};

/// Paints an image out of anti-aliased shapes.
///
/// Positions are in pixels from the bottom left corner, like texture coordinates; the centre of the first pixel is
/// (0.5, 0.5). Colours are as they look on screen, with straight alpha, and each shape is blended over what is there.
class ImagePainter {
public:
    ImagePainter(int width, int height, Color background = Color::Clear);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vec2 Size() const { return {_width, _height}; }
    Color Pixel(int x, int y) const { return _pixels[y * _width + x]; }
    void SetPixel(int x, int y, Color color) { _pixels[y * _width + x] = color; }

    /// The width in pixels over which the edges of the next shapes fade. 1 is crisp; more makes glows and shadows.
    ImagePainter& SetSoftness(float pixels);

    void Fill(const Brush& brush);
    void Rectangle(Vec2 min, Vec2 max, const Brush& brush, float cornerRadius = 0.0f);
    void Circle(Vec2 center, float radius, const Brush& brush);
    void Ring(Vec2 center, float radius, float width, const Brush& brush);
    /// Lines have round ends and joints.
    void Line(Vec2 from, Vec2 to, float width, const Brush& brush);
    void Polyline(std::span<const Vec2> points, float width, const Brush& brush);
    void Polygon(std::span<const Vec2> outline, const Brush& brush);
    /// Any shape within `min`..`max`, given as the distance to its edge, negative inside.
    void Shape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& distance, const Brush& brush);
    /// Blends another image over this one, with its bottom left corner at (x, y).
    void Stamp(const ImagePainter& image, int x, int y);

    /// Varies the brightness by up to `strength` with noise that tiles: `cells` blotches across the image, or grain
    /// pixel by pixel when that is 0.
    void Mottle(float strength, int cells = 0, std::uint32_t seed = 0);

    Image ToImage() const;
    /// A texture that repeats and has mipmaps.
    std::shared_ptr<Texture> ToTexture() const;

private:
    void Blend(int x, int y, Color color, float coverage);

    int _width;
    int _height;
    float _softness = 1.0f;
    std::vector<Color> _pixels;
};

} // namespace tolvane
