#pragma once

#include "engine/render/GpuCopy.h"
#include "engine/render/Image.h"

namespace tolvane {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Smooth, Nearest };

struct TextureSampling {
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Smooth;
    bool mipmaps = true;
};

/// An image that materials and canvases draw with, shared by std::shared_ptr. It needs no GL context: it is uploaded
/// when first drawn. Sides that are powers of two are the fastest to draw.
class Texture {
public:
    explicit Texture(Image image, const TextureSampling& sampling = {})
        : _image(std::move(image)), _sampling(sampling) {}

    int Width() const { return _image.Width(); }
    int Height() const { return _image.Height(); }
    const TextureSampling& Sampling() const { return _sampling; }

    const Image& Pixels() const { return _image; }
    /// For changes made at once; the image is uploaded again before it is next drawn.
    Image& EditPixels() {
        _gpu.stale = true;
        return _image;
    }

    GpuCopy& Gpu() const { return _gpu; }

private:
    Image _image;
    TextureSampling _sampling;
    mutable GpuCopy _gpu;
};

} // namespace tolvane
