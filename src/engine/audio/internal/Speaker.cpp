/*
 * Plays clips through OpenAL, with one source for each channel, and fades where a sudden change
 * would click. Start makes the source and its envelope, Apply sets its mix once a frame, and Stop
 * or RingOut gives it up. From then on Tidy has to run each frame, since it ends the fades and
 * deletes the sources that are done. Channels with the same clip and filters share a buffer, which
 * is kept until the clip is gone.
 */
#include "engine/audio/internal/Speaker.h"

#include "engine/audio/Biquad.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace tolvane {
namespace {

constexpr int MaxChannels = 256;

// Takes over the device: it is closed here when no context can be made, and by the Speaker's
// destructor otherwise.
std::unique_ptr<Speaker> Open(ALCdevice* device, std::vector<ALCint> attributes, bool loopback) {
    if (device == nullptr) {
        return nullptr;
    }
    // The limiter keeps a pile-up of crashes and engines from clipping.
    attributes.insert(attributes.end(), {ALC_MONO_SOURCES, MaxChannels, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
    // The 0 added last ends the list for OpenAL, so nothing may be put in after it.
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<Speaker>(device, context, loopback);
}

/// Moves a fade on by `seconds`, down when they are negative. What is left of a fade at its last step is dropped.
float Faded(float level, float seconds) {
    // A step of 0.01 s moves the level by a third. Snapping the ends matters because callers
    // compare the level with exactly 0, which rounding could miss.
    const float faded = std::clamp(level + seconds / Speaker::FadeSeconds, 0.0f, 1.0f);
    return faded < 0.01f ? 0.0f : faded > 0.99f ? 1.0f : faded;
}

ALint StateOf(Speaker::Channel channel) {
    // If the query fails, the state stays at stopped, so Tidy frees the channel instead of waiting
    // for it.
    ALint state = AL_STOPPED;
    alGetSourcei(channel, AL_SOURCE_STATE, &state);
    return state;
}

std::vector<float> Filtered(const Speaker::Take& take, bool looped) {
    const auto source = take.clip->Samples();
    std::vector<float> samples(source.begin(), source.end());
    const auto rate = static_cast<float>(take.clip->Layout().sampleRate);
    const auto channels = static_cast<size_t>(take.clip->Layout().channels);
    for (size_t channel = 0; channel < channels; ++channel) {
        // Samples are interleaved, so each side starts at its own index and steps by the channel
        // count: 0, 2, 4 and then 1, 3, 5 in stereo. The cutoff goes in as a fraction of the
        // sample rate, 4410 at 44100 being 0.1.
        const auto side = std::span(samples).subspan(channel);
        if (const auto& filter = take.lowPass) {
            Biquad::LowPass(filter->cutoff / rate, Biquad::FlatQ * filter->resonance).Apply(side, looped, channels);
        }
        if (const auto& filter = take.highPass) {
            Biquad::HighPass(filter->cutoff / rate, Biquad::FlatQ * filter->resonance).Apply(side, looped, channels);
        }
    }
    return samples;
}

} // namespace

std::unique_ptr<Speaker> Speaker::OpenDevice() {
    return Open(alcOpenDevice(nullptr), {}, false);
}

std::unique_ptr<Speaker> Speaker::OpenLoopback(int sampleRate) {
    return Open(
        alcLoopbackOpenDeviceSOFT(nullptr),
        {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate},
        true);
}

Speaker::Speaker(ALCdevice* device, ALCcontext* context, bool loopback)
    : _device(device), _context(context), _loopback(loopback) {
    alcMakeContextCurrent(_context);
    // The caller's gain already holds the effect of distance, so OpenAL must not weaken the sound
    // a second time.
    alDistanceModel(AL_NONE);
}

Speaker::~Speaker() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    // Both need the context, which must no longer be current when it is destroyed, and the device
    // closes last.
    alDeleteSources(static_cast<ALsizei>(_channels.size()), _channels.data());
    for (const Buffer& buffer : _buffers) {
        alDeleteBuffers(1, &buffer.name);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

Speaker::Channel Speaker::Start(const Take& take, float fromSeconds, const Mix& mix) {
    Channel channel = 0;
    // Channels that are still fading or ringing out count towards the limit until Tidy frees them.
    if (_channels.size() < MaxChannels) {
        alGenSources(1, &channel);
    }
    if (channel == 0) {
        return 0;
    }
    _channels.push_back(channel);
    // Apply looks the envelope up, so it has to be there before the call below.
    _envelopes.push_back({.channel = channel, .level = mix.loop || fromSeconds > 0.0f ? 0.0f : 1.0f});
    alSourcei(channel, AL_BUFFER, static_cast<ALint>(BufferFor(take, mix.loop)));
    alSourcei(channel, AL_SOURCE_RELATIVE, AL_TRUE);
    // Clips of more than one channel go straight to the matching outputs, without being panned by
    // their direction.
    alSourcei(channel, AL_DIRECT_CHANNELS_SOFT, take.clip->Layout().channels > 1 ? AL_TRUE : AL_FALSE);
    alSourcef(channel, AL_SEC_OFFSET, fromSeconds);
    Mix first = mix;
    first.seconds = 0.0f; // a fade in begins from silence
    Apply(channel, first);
    return channel;
}

void Speaker::Apply(Channel channel, const Mix& mix) {
    Envelope& envelope = EnvelopeOf(channel);
    // The device eases each change of gain over the next stretch that it mixes, so a channel is paused only once it
    // has been mixed at nothing.
    const bool silent = envelope.level == 0.0f;
    // Held from full level in steps of 0.01 s, a channel reaches 0 in the third call and is paused
    // in the fourth.
    envelope.level = Faded(envelope.level, mix.held ? -mix.seconds : mix.seconds);
    envelope.gain = mix.gain;
    alSourcef(channel, AL_GAIN, mix.gain * envelope.level);
    // OpenAL does not take a pitch of 0, which a held mix can carry while its channel still fades.
    alSourcef(channel, AL_PITCH, std::max(mix.pitch, 0.01f));
    alSourcei(channel, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    alSource3f(channel, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z); // OpenAL looks along -Z

    const ALint state = StateOf(channel);
    // A stopped source is left alone, so a clip that has reached its end is not played again. One
    // that is held from the start waits in the initial state until it is let go.
    if (mix.held && silent && state == AL_PLAYING) {
        alSourcePause(channel);
    } else if (!mix.held && (state == AL_INITIAL || state == AL_PAUSED)) {
        alSourcePlay(channel);
    }
}

void Speaker::Stop(Channel channel) {
    const Envelope& envelope = EnvelopeOf(channel);
    // Only a channel that can be heard needs a fade. One that is paused, silent or already ringing
    // out is freed at once.
    if (StateOf(channel) == AL_PLAYING && envelope.level * envelope.gain > 0.0f &&
        std::ranges::find(_ringingOut, channel) == _ringingOut.end()) {
        _fadingOut.push_back(channel);
    } else {
        StopNow(channel);
    }
}

void Speaker::StopNow(Channel channel) {
    alSourceStop(channel);
    alDeleteSources(1, &channel);
    std::erase(_channels, channel);
    std::erase(_fadingOut, channel);
    std::erase(_ringingOut, channel);
    std::erase_if(_envelopes, [&](const Envelope& envelope) { return envelope.channel == channel; });
}

// The channel must not have been freed yet. The reference holds only until Start or StopNow
// changes the list.
Speaker::Envelope& Speaker::EnvelopeOf(Channel channel) {
    return *std::ranges::find(_envelopes, channel, &Envelope::channel);
}

void Speaker::RingOut(Channel channel) {
    // A source that still looped would never stop, and Tidy would never free it.
    alSourcei(channel, AL_LOOPING, AL_FALSE);
    _ringingOut.push_back(channel);
}

void Speaker::Tidy(float seconds) {
    // StopNow erases from the lists walked here, so the channels are gathered first and freed
    // afterwards.
    std::vector<Channel> silent;
    for (const Channel channel : _fadingOut) {
        Envelope& envelope = EnvelopeOf(channel);
        // Tested before the fade moves on, so that the device gets to mix a gain of 0 before the
        // source is deleted.
        if (envelope.level == 0.0f || StateOf(channel) != AL_PLAYING) {
            silent.push_back(channel);
        }
        envelope.level = Faded(envelope.level, -seconds);
        alSourcef(channel, AL_GAIN, envelope.gain * envelope.level);
    }
    for (const Channel channel : _ringingOut) {
        if (StateOf(channel) != AL_PLAYING) {
            silent.push_back(channel);
        }
    }
    std::ranges::for_each(silent, [this](Channel channel) { StopNow(channel); });
    // A channel given up may still use the buffer of a clip that is gone, so buffers wait until
    // none is left. The other channels belong to voices, which keep their clips alive.
    if (_ringingOut.empty() && _fadingOut.empty()) {
        std::erase_if(_buffers, [](const Buffer& buffer) {
            const bool unused = buffer.clip.expired();
            if (unused) {
                alDeleteBuffers(1, &buffer.name);
            }
            return unused;
        });
    }
}

void Speaker::SetSuspended(bool suspended) {
    // A loopback device mixes only when Render asks, so there is nothing to pause.
    if (_loopback) {
        return;
    }
    if (suspended) {
        alcDevicePauseSOFT(_device);
    } else {
        alcDeviceResumeSOFT(_device);
    }
}

void Speaker::Render(std::span<float> samples) {
    // Takes a count of frames, not floats: 1600 floats are 800 frames.
    alcRenderSamplesSOFT(_device, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
}

unsigned Speaker::BufferFor(const Take& take, bool looped) {
    const auto found = std::ranges::find_if(_buffers, [&](const Buffer& buffer) {
        // The lock of an expired clip is null, so a new clip at the same address does not get the
        // old buffer.
        return buffer.lowPass == take.lowPass && buffer.highPass == take.highPass && buffer.clip.lock() == take.clip;
    });
    if (found != _buffers.end()) {
        return found->name;
    }

    const std::vector<float> filtered = take.lowPass || take.highPass ? Filtered(take, looped) : std::vector<float>();
    // Only a view, so `filtered` has to live until alBufferData has copied the samples.
    const std::span<const float> samples = filtered.empty() ? take.clip->Samples() : filtered;
    const SoundClip::Format& format = take.clip->Layout();
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, format.channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), format.sampleRate);
    _buffers.push_back({take.clip, take.lowPass, take.highPass, name});
    return name;
}

} // namespace tolvane
