/*
 * Makes a clip's samples once and keeps them in a shared future. Prepare has them made on another
 * thread; Samples makes them on the calling thread if nothing has begun.
 */
#include "engine/audio/SoundClip.h"

#include "engine/core/FrameWork.h"

#include <chrono>

namespace tolvane {

SoundClip::SoundClip(std::string name, Format format, Renderer renderer)
    : _name(std::move(name)), _format(format), _renderer(std::move(renderer)) {}

void SoundClip::Prepare() {
    Begin(std::launch::async);
}

bool SoundClip::IsReady() const {
    return _samples.valid() && _samples.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::span<const float> SoundClip::Samples() {
    if (!IsReady()) {
        Begin(std::launch::deferred);
        const FrameWork::Timed waited(FrameWork::Kind::SoundMade);
        _samples.wait();
    }
    // The span points into the future's state, so it must not outlive that. An exception of the
    // renderer is thrown again here.
    return _samples.get();
}

void SoundClip::Begin(std::launch policy) {
    // The renderer is moved out below, so it can't be started twice.
    if (_samples.valid()) {
        return;
    }
    const size_t count = static_cast<size_t>(_format.frames) * static_cast<size_t>(_format.channels);
    _samples = std::async(policy, [count, renderer = std::move(_renderer)] {
        std::vector<float> samples(count);
        renderer(samples);
        return samples;
    });
}

} // namespace tolvane
