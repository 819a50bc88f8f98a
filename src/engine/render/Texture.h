#pragma once

#include "engine/render/GpuCopy.h"
#include "engine/render/Image.h"

#include <chrono>
#include <future>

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
        : _image(std::move(image)), _size(_image.Width(), _image.Height()), _sampling(sampling) {}

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    const TextureSampling& Sampling() const { return _sampling; }

    /// Empty once the renderer alone holds them (see KeepPixelsOnlyUntilUploaded), and while they are packed.
    const Image& Pixels() const { return _image; }
    /// For changes made at once; the image is uploaded again before it is next drawn.
    Image& EditPixels() {
        _gpu.stale = true;
        return _image;
    }

    /// For a large image that nothing reads or edits after it is first drawn, and that one renderer draws: its pixels
    /// are freed once uploaded, so that they are held only once.
    void KeepPixelsOnlyUntilUploaded() { _dropPixelsOnUpload = true; }
    /// Called by the renderer once it holds a copy of the pixels.
    void OnUploaded() const {
        if (_dropPixelsOnUpload) {
            _image = {};
        }
    }

    /// For a large picture that is shown now and then and never edited, such as a loading screen's: its pixels are
    /// packed as a PNG file's bytes on another thread, and from the first ReleaseUpload after that only those are held,
    /// a fraction of the size. Each upload then unpacks them anew, which costs some 60 ms for two megapixels.
    void PackPixelsAside() {
        if (!_packing.valid() && !IsPacked()) {
            _packing = std::async(std::launch::async, [&image = _image] { return image.EncodePng(); });
        }
    }
    bool IsPacked() const { return !_packed.empty(); }
    /// The pixels of a packed texture, unpacked anew.
    Image Unpacked() const { return Image::Decode(_packed).value_or(Image(_size.x, _size.y)); }

    /// Frees the driver's copy, for a picture that is shown now and then, such as a loading screen's: the next draw
    /// uploads the pixels again. A texture whose pixels went with its upload keeps it, as it could not be made again.
    void ReleaseUpload() const {
        if (_dropPixelsOnUpload) {
            return;
        }
        _gpu.upload.reset();
        _gpu.stale = true;
        if (_packing.valid() && _packing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            _packed = _packing.get();
            _image = {};
        }
    }

    GpuCopy& Gpu() const { return _gpu; }

private:
    mutable Image _image;
    mutable std::future<std::vector<std::uint8_t>> _packing; // reads _image, which nothing changes meanwhile
    mutable std::vector<std::uint8_t> _packed;               // a PNG file's bytes
    IVec2 _size;
    TextureSampling _sampling;
    bool _dropPixelsOnUpload = false;
    mutable GpuCopy _gpu;
};

} // namespace tolvane
