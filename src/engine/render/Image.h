#pragma once

#include "engine/math/Color.h"

#include <filesystem>
#include <span>
#include <vector>

namespace tolvane {

/// Pixels in memory: sRGB with straight alpha. Row 0 is the bottom row, as Y is up everywhere else.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color::Clear);

    /// Reads a PNG or JPEG file's bytes; nothing when they are neither.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    Color32& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    Color32 At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    std::span<Color32> Pixels() { return _pixels; }
    std::span<const Color32> Pixels() const { return _pixels; }

    /// Throws when the file cannot be written, and then leaves the one that was there.
    void SavePng(const std::filesystem::path& file) const;
    /// The bytes of a PNG file, which Decode reads back pixel for pixel; none for an empty image.
    std::vector<std::uint8_t> EncodePng() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

} // namespace tolvane
