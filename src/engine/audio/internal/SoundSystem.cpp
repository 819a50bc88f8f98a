/*
 * Keeps the play position of each voice by unscaled game time and lets the speaker, if there is
 * one, follow. In the Output phase a voice first has to be current, then gets this frame's mix,
 * which goes to its channel or starts one, and then moves on in time. Since the position is kept
 * here and not read back from the device, a voice runs on without a speaker, a free channel or
 * earshot, and can join in later at the right place. Channel 0 marks a voice that has no channel.
 */
#include "engine/audio/internal/SoundSystem.h"

#include "engine/audio/SoundOutput.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace tolvane {
namespace {

constexpr float SpeedOfSound = 343.0f;   // m/s
constexpr float TeleportSpeed = 150.0f;  // m/s; anything faster is a jump or a cut, and bends no pitch
constexpr float DopplerSmoothing = 0.1f; // s
constexpr float StillPitch = 0.01f;
constexpr float MaxPitch = 4.0f;
/// A clip up to this long is made on the spot, since it would be over before a worker had it ready.
constexpr float QuickClipSeconds = 1.0f;

float Earshot(const SoundSource& source) {
    return 2.0f * source.maxDistance + 20.0f;
}

// With minDistance 1 and maxDistance 50, earshot is 120 m. At 90 m the falloff stays at 1/50 and
// the fade between 60 m and 120 m is half done, which gives 0.01. Raising the far bound to
// `nearest` keeps the clamp's bounds in order.
float DistanceGain(const SoundSource& source, float distance) {
    const float nearest = std::max(source.minDistance, 0.01f);
    const float falloff = nearest / std::clamp(distance, nearest, std::max(source.maxDistance, nearest));
    return falloff * math::InverseLerp(Earshot(source), Earshot(source) / 2.0f, distance);
}

float DopplerShift(SoundSystem::Voice& voice, float distance, float seconds) {
    // The first frame has no earlier distance, so no speed comes from it. A jump leaves the
    // smoothed speed as it was.
    if (voice.distance && seconds > 0.0f) {
        const float speed = (distance - *voice.distance) / seconds;
        if (std::abs(speed) < TeleportSpeed) {
            voice.recedingSpeed = math::Lerp(voice.recedingSpeed, speed, seconds / DopplerSmoothing);
        }
    }
    const float level = voice.source->dopplerLevel * voice.source->spatialBlend;
    // Receding at 34.3 m/s with a level of 1 gives 343 / 377.3, about 0.91. The floor under the
    // divisor keeps an approach from raising the pitch beyond 2.
    return SpeedOfSound / std::max(SpeedOfSound + level * voice.recedingSpeed, SpeedOfSound / 2.0f);
}

/// Clamps, and turns NaN into 0.
float Bounded(float value, float high) {
    return value > 0.0f ? std::min(value, high) : 0.0f;
}

// A change of the source's clip ends its own voice, but leaves the extras playing.
bool IsCurrent(const SoundSystem::Voice& voice) {
    return voice.source && (voice.isExtra || voice.clip == voice.source->clip);
}

} // namespace

void SoundSystem::Start(Voice voice) {
    // A loop takes its position modulo the clip's length, which would be NaN for a length of 0.
    if (voice.clip->Layout().frames > 0) {
        _voices.push_back(std::move(voice));
    }
}

void SoundSystem::Stop(const SoundSource& source, bool extrasToo) {
    std::erase_if(_voices, [&](Voice& voice) {
        const bool stops = voice.source == &source && (extrasToo || !voice.isExtra);
        // The channel number is lost with the voice, so the channel is given up first.
        if (stops) {
            Silence(voice);
        }
        return stops;
    });
}

// The pointer holds only until a voice is next added or erased.
const SoundSystem::Voice* SoundSystem::FindVoice(const SoundSource& source, bool extrasToo) const {
    const auto found = std::ranges::find_if(_voices, [&](const Voice& voice) {
        return voice.source == &source && (extrasToo || !voice.isExtra) && IsCurrent(voice);
    });
    return found == _voices.end() ? nullptr : &*found;
}

void SoundSystem::SetSpeaker(std::unique_ptr<Speaker> speaker) {
    // Channel numbers belong to the speaker that gave them out. At 0 a voice counts as having
    // none, so Sound starts it from its present position.
    for (Voice& voice : _voices) {
        voice.channel = 0;
    }
    _speaker = std::move(speaker);
    _suspended = false;
}

void SoundSystem::Run(Phase phase) {
    if (phase != Phase::Output) {
        return;
    }
    const bool suspended = Engine::Current().IsSuspended();
    if (std::exchange(_suspended, suspended) != suspended && _speaker) {
        _speaker->SetSuspended(suspended);
    }
    if (suspended) {
        return;
    }

    const Pose ear = EarPose();
    const float seconds = Time::UnscaledDelta();
    std::erase_if(_voices, [&](Voice& voice) { return !Advance(voice, ear, seconds); });
    // Record comes after the voices have applied their mixes, so it renders this frame's, and
    // before Tidy frees any channel.
    if (_speaker) {
        Record(seconds);
        _speaker->Tidy(seconds);
    }
}

Pose SoundSystem::EarPose() const {
    if (!listeners.empty()) {
        return listeners.back()->GetTransform().GetPose();
    }
    const Camera* camera = Camera::Main();
    return camera ? camera->GetTransform().GetPose() : Pose{};
}

bool SoundSystem::Advance(Voice& voice, const Pose& ear, float seconds) {
    if (!IsCurrent(voice)) {
        Silence(voice);
        return false;
    }
    // MixFor also updates `voice.distance`, which Sound reads, so it has to come first.
    const Speaker::Mix mix = MixFor(voice, ear, seconds);
    if (_speaker) {
        Sound(voice, mix);
    }

    // A frame of 0.02 s at a pitch of 1.5 moves the position on by 0.03 s. A loop of 2 s that
    // reaches 2.3 s goes on from 0.3 s.
    voice.position += mix.held ? 0.0f : seconds * mix.pitch;
    const double length = voice.clip->Length();
    if (mix.loop || voice.position < length) {
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    if (voice.channel != 0) {
        _speaker->RingOut(voice.channel);
    }
    return false;
}

Speaker::Mix SoundSystem::MixFor(Voice& voice, const Pose& ear, float seconds) const {
    const SoundSource& source = *voice.source;
    Speaker::Mix mix;
    mix.loop = source.loop && !voice.isExtra;
    mix.pitch = source.pitch;
    mix.gain = source.mute ? 0.0f : Bounded(source.volume, 1.0f) * voice.volumeScale;
    mix.gain *= (source.group ? source.group->Gain() : 1.0f) * (source.ignoreListenerVolume ? 1.0f : masterVolume);

    if (source.spatialBlend > 0.0f) {
        const Vec3 offset = ear.InverseTransformPoint(source.GetTransform().Position());
        const float distance = glm::length(offset);
        // A blend of 0.25 with a distance gain of 0.2 gives 0.8.
        mix.gain *= math::Lerp(1.0f, DistanceGain(source, distance), source.spatialBlend);
        mix.pitch *= DopplerShift(voice, distance, seconds);
        mix.direction = math::Lerp(math::Forward, math::Normalized(offset), source.spatialBlend);
        voice.distance = distance;
    }

    mix.gain = Bounded(mix.gain, 1.0f);
    mix.pitch = Bounded(mix.pitch, MaxPitch);
    // Speaker::Apply cannot go below a pitch of 0.01, so anything slower, negative pitches
    // included, is held instead.
    mix.held = mix.pitch < StillPitch || (paused && !source.ignoreListenerPause);
    mix.seconds = seconds;
    return mix;
}

void SoundSystem::Sound(Voice& voice, const Speaker::Mix& mix) {
    const SoundSource& source = *voice.source;
    if (source.spatialBlend >= 1.0f && voice.distance > Earshot(source)) {
        Silence(voice); // leaves the channels to what is near
    } else if (voice.channel != 0) {
        _speaker->Apply(voice.channel, mix);
    } else if (voice.clip->IsReady() || voice.clip->Length() <= QuickClipSeconds || _speaker->IsLoopback()) {
        // Start answers 0 when no channel is free; the next frame then tries again from the later
        // position.
        voice.channel =
            _speaker->Start({voice.clip, source.lowPass, source.highPass}, static_cast<float>(voice.position), mix);
    } else {
        // The voice's time runs on meanwhile, so the clip comes in part way through.
        voice.clip->Prepare();
    }
}

void SoundSystem::Silence(Voice& voice) {
    if (voice.channel != 0) {
        _speaker->Stop(std::exchange(voice.channel, 0));
    }
}

void SoundSystem::Record(float seconds) {
    if (!_speaker->IsLoopback()) {
        return;
    }
    // The fraction of a frame is carried over, or the recording would drift from the game's time:
    // 800.4 frames due render 800 and leave 0.4.
    _unrecordedFrames += static_cast<double>(seconds) * SoundOutput::SampleRate;
    const auto frames = static_cast<size_t>(_unrecordedFrames);
    _unrecordedFrames -= static_cast<double>(frames);
    _recording.resize(_recording.size() + 2 * frames);
    _speaker->Render(std::span(_recording).last(2 * frames));
}

} // namespace tolvane
