/*
 * Converts between encoded image bytes and pixels in memory through the stb libraries. Both
 * directions turn the rows over, because those libraries begin at the top. SavePng encodes
 * everything before it touches the file.
 */
#include "engine/render/Image.h"

#include "engine/storage/Files.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace tolvane {

// The pixel count uses the clamped members, which are declared before `_pixels` and so are set
// first; a negative size gives an empty image.
Image::Image(int width, int height, Color32 fill)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill) {}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    // The final 4 asks for four channels whatever the file holds, so each pixel fills one Color32.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rows(
        stbi_load_from_memory(bytes.data(), math::Saturate(std::ssize(bytes)), &width, &height, nullptr, 4),
        &stbi_image_free);
    if (!rows) {
        return std::nullopt;
    }
    Image image(width, height);
    const std::size_t rowBytes = width * sizeof(Color32);
    for (int y = 0; y < height; ++y) {
        // At a height of 4, decoded row 0 goes to row 3 and row 3 to row 0.
        std::memcpy(&image.At(0, height - 1 - y), rows.get() + y * rowBytes, rowBytes);
    }
    return image;
}

void Image::SavePng(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> png = EncodePng();
    if (png.empty()) {
        throw std::runtime_error(fmt::format("Cannot encode {}", file.string()));
    }
    files::Replace(file, png);
}

std::vector<std::uint8_t> Image::EncodePng() const {
    std::vector<std::uint8_t> bytes;
    const auto write = [](void* out, void* data, int size) {
        auto& to = *static_cast<std::vector<std::uint8_t>*>(out);
        to.insert(to.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    };
    // From the top row, with a negative stride.
    if (_pixels.empty() ||
        !stbi_write_png_to_func(write, &bytes, _width, _height, 4, &_pixels[_pixels.size() - _width], -4 * _width)) {
        return {};
    }
    return bytes;
}

} // namespace tolvane
