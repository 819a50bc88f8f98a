#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundFilter.h"
#include "engine/math/Math.h"

#include <AL/alc.h>

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

/// An open OpenAL output. It resamples, pans and mixes; loudness and Doppler shift are worked out by the caller.
class Speaker {
public:
    /// One sound being played; 0 is none.
    using Channel = unsigned;

    struct Take {
        std::shared_ptr<SoundClip> clip;
        std::optional<SoundFilter> lowPass;
        std::optional<SoundFilter> highPass;
    };

    struct Mix {
        float gain = 1.0f;
        float pitch = 1.0f;
        Vec3 direction = math::Forward; // in the listener's frame
        bool loop = false;
        bool held = false;
    };

    /// Null when there is no device.
    static std::unique_ptr<Speaker> OpenDevice();
    static std::unique_ptr<Speaker> OpenLoopback(int sampleRate);
    Speaker(ALCdevice* device, ALCcontext* context, bool loopback);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool IsLoopback() const { return _loopback; }

    /// Answers 0 when every channel is in use.
    Channel Start(const Take& take, float fromSeconds, const Mix& mix);
    void Apply(Channel channel, const Mix& mix);
    void Stop(Channel channel);
    /// Gives the channel up, but lets it play to the end: the device runs a little behind the game.
    void RingOut(Channel channel);
    /// Frees the channels that have rung out, and the samples of clips that are gone.
    void Tidy();

    void SetSuspended(bool suspended);
    /// Mixes interleaved stereo; loopback only.
    void Render(std::span<float> samples);

private:
    struct Buffer {
        std::weak_ptr<SoundClip> clip;
        std::optional<SoundFilter> lowPass;
        std::optional<SoundFilter> highPass;
        unsigned name = 0;
    };

    unsigned BufferFor(const Take& take, bool looped);

    ALCdevice* _device;
    ALCcontext* _context;
    bool _loopback;
    std::vector<Buffer> _buffers;
    std::vector<Channel> _channels;
    std::vector<Channel> _ringingOut;
};

} // namespace tolvane
