#pragma once

#include <functional>
#include <future>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

/// A sound of known length, whose samples are made by a function when they are first needed. Creating a clip costs
/// nothing, and without a sound device the function never runs. Kept by `std::shared_ptr`; main thread only.
class SoundClip {
public:
    struct Format {
        int frames = 0;
        int channels = 1; // only mono clips can be placed in space
        int sampleRate = 44100;
    };

    /// Fills zeroed, interleaved samples in -1..1. It may run on another thread, so it must not touch the game.
    using Renderer = std::function<void(std::span<float> samples)>;

    SoundClip(std::string name, Format format, Renderer renderer);

    const std::string& Name() const { return _name; }
    const Format& Layout() const { return _format; }
    /// Seconds at pitch 1.
    float Length() const { return static_cast<float>(_format.frames) / static_cast<float>(_format.sampleRate); }

    /// Starts making the samples on another thread, unless that has begun.
    void Prepare();
    bool IsReady() const;
    /// The samples; makes them, or waits for them, when they are not ready.
    std::span<const float> Samples();

private:
    void Begin(std::launch policy);

    std::string _name;
    Format _format;
    Renderer _renderer;
    std::shared_future<std::vector<float>> _samples;
};

} // namespace tolvane
