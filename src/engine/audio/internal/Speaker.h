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
        float seconds = 0.0f; // since the channel was last mixed; its fades move on by this much
    };

    /// How long a channel takes to fall silent when it is held or stopped, and to come back when it is let go or
    /// started part way through: a wave cut off mid-swing is heard as a click.
    static constexpr float FadeSeconds = 0.03f;

    /// Null when there is no device.
    static std::unique_ptr<Speaker> OpenDevice();
    static std::unique_ptr<Speaker> OpenLoopback(int sampleRate);
    Speaker(ALCdevice* device, ALCcontext* context, bool loopback);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool IsLoopback() const { return _loopback; }

    /// Answers 0 when every channel is in use. A loop, or a clip started part way through, fades in; a clip from its
    /// start begins as it was made.
    Channel Start(const Take& take, float fromSeconds, const Mix& mix);
    /// A held channel fades out before it is paused, and fades in again when it is let go.
    void Apply(Channel channel, const Mix& mix);
    /// Gives the channel up; it fades out over the next frames.
    void Stop(Channel channel);
    /// Gives the channel up, but lets it play to the end: the device runs a little behind the game.
    void RingOut(Channel channel);
    /// Moves the fades of stopped channels on, and frees the channels that are silent or have rung out and the
    /// samples of clips that are gone.
    void Tidy(float seconds);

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

    /// How far a channel's fade has come: 1 is heard in full.
    struct Envelope {
        Channel channel = 0;
        float level = 1.0f;
        float gain = 0.0f; // last applied, before the fade
    };

    unsigned BufferFor(const Take& take, bool looped);
    Envelope& EnvelopeOf(Channel channel);
    void StopNow(Channel channel);

    ALCdevice* _device;
    ALCcontext* _context;
    bool _loopback;
    std::vector<Buffer> _buffers;
    std::vector<Channel> _channels;
    std::vector<Channel> _ringingOut;
    std::vector<Envelope> _envelopes; // of every channel in `_channels`
    std::vector<Channel> _fadingOut;
};

} // namespace tolvane
