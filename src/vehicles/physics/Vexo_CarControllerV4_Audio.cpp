/*
 * Sets the volume and pitch of the car's wind, brake and engine sounds from its speed, revs and
 * throttle. Audio is the entry: it runs EngineSounds first, then sets the wind and brake sources
 * itself. EngineSounds splits the revs into bands, each a pair of sources for a pulling and an
 * overrunning engine, and blends the two by throttle.
 */
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/physics/CastWheel.h"
#include "vehicles/physics/Vexo_Settings.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

constexpr float LoudestWindKmh = 300.0f;

// A source that isn't set is skipped, so EngineSounds can pass its sources unchecked.
void Tune(const Ref<SoundSource>& source, float volume, float pitch) {
    if (source) {
        source->volume = volume;
        source->pitch = pitch;
    }
}

void KeepPlaying(const Ref<SoundSource>& source) {
    if (source && !source->IsPlaying()) {
        source->Play();
    }
}

} // namespace

void Vexo_CarControllerV4::Audio() {
    EngineSounds();

    if (windSound) {
        Tune(windSound, Settings().maxWindSoundVolume * math::Clamp01(speed / LoudestWindKmh),
             Random::Shared().Range(0.9f, 1.0f));
    }
    if (brakeSound) {
        float friction = 0.0f;
        // A zero brakeTorque must be kept out, since friction is divided by it.
        if (direction == 1 && FrontLeftWheelCollider && FrontRightWheelCollider && brakeTorque > 0.0f) {
            const CastWheel& left = FrontLeftWheelCollider->WheelCollider();
            const CastWheel& right = FrontRightWheelCollider->WheelCollider();
            // Mean front brake torque as a share of the full one, faded out below 50 rpm: half
            // torque at 25 rpm gives 0.5 * 0.5 = 0.25.
            friction = math::Clamp01((left.brakeTorque + right.brakeTorque) / (2.0f * brakeTorque)) *
                       math::Clamp01(left.Rpm() / 50.0f);
        }
        brakeSound->volume = Settings().maxBrakeSoundVolume * friction;
    }
}

void Vexo_CarControllerV4::EngineSounds() {
    if (audioType == AudioType::Off) {
        for (const auto* source : {&engineSoundHighOff, &engineSoundMedOff, &engineSoundLowOff}) {
            Tune(*source, 0.0f, 1.0f);
        }
        // Stopped as well as muted; KeepPlaying starts those in use again once audioType leaves
        // Off.
        for (const auto* source : {&engineSoundHigh, &engineSoundMed, &engineSoundLow, &engineSoundIdle}) {
            Tune(*source, 0.0f, 1.0f);
            if (*source) {
                (*source)->Stop();
            }
        }
        return;
    }

    const float revs = math::Clamp01(engineRPM / std::max(maxEngineRPM, 0.001f));
    const float pitch = engineRunning ? math::Lerp(minEngineSoundPitch, maxEngineSoundPitch, revs) : 0.0f;
    // The engine is heard as it is given its throttle in the physics step, under whatever caps it there: the driver's
    // own throttle, written again each frame, would drown a worn engine's misfires.
    const float throttle = EngineThrottle();
    // At throttle 0.3 the loaded source gets 30% of the band's volume and the overrun source 70%.
    const auto band = [&](const Ref<SoundSource>& loaded, const Ref<SoundSource>& overrun, float weight) {
        const float volume = maxEngineSoundVolume * math::Clamp01(weight);
        Tune(loaded, volume * throttle, pitch);
        Tune(overrun, volume * (1.0f - throttle), pitch);
        KeepPlaying(loaded);
    };

    // The bands overlap: at revs 0.75 high weighs 0.5, low 0.4375 and medium 0.625. Below half
    // revs the high weight is negative, which band clamps to silence.
    band(engineSoundHigh, engineSoundHighOff, audioType == AudioType::OneSource ? 1.0f : 2.0f * revs - 1.0f);
    if (audioType != AudioType::OneSource) {
        band(engineSoundLow, engineSoundLowOff, revs < 0.5f ? 2.0f * revs : 1.0f - 0.75f * revs);
    }
    if (audioType == AudioType::ThreeSource) {
        band(engineSoundMed, engineSoundMedOff, revs < 0.5f ? 3.0f * revs - 0.5f : 1.0f - 0.5f * revs);
    }
    Tune(engineSoundIdle, engineRunning ? idleEngineSoundVolume * (1.0f - revs) : 0.0f, pitch);
    KeepPlaying(engineSoundIdle);
}

} // namespace tolvane
