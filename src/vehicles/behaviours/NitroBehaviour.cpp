/*
 * Spends a saved nitro charge on a timed boost, pushes the car during physics steps and drives the
 * exhaust flames and looping sound. The remaining time is the single state that decides whether a
 * boost runs: `TryActivate` sets it, `OnPhysicsStep` counts it down, and `Cancel` or disabling the
 * behaviour clears it. The effects follow it through `ApplyEffects`, which the physics step calls
 * before it counts down. Tuning comes from a config that is resolved once and then kept.
 */
#include "vehicles/behaviours/NitroBehaviour.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/NitroConfig.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Exhaust.h"

#include <cmath>

namespace tolvane {

float NitroBehaviour::NormalizedTimeRemaining() const {
    // Being const, this can't resolve the config, so it gives 0 until `Config()` has run.
    // `TryActivate` calls that before a boost starts.
    const float duration = _config ? _config->nitroDuration : 0.0f;
    return duration > 0.0f ? math::Clamp01(_timeRemaining / duration) : 0.0f;
}

int NitroBehaviour::SecondsRemaining() const {
    // Rounding up keeps a countdown from showing 0 during a boost: 4.2 s left gives 5, and 0.1 s
    // gives 1.
    return IsActive() ? std::max(1, static_cast<int>(std::ceil(_timeRemaining))) : 0;
}

const NitroConfig& NitroBehaviour::Config() {
    if (!_config) {
        _config = NitroConfig::Instance();
    }
    if (!_config) {
        Log::Error("[NitroBehaviour] NitroConfig asset not found in Resources; using default tuning. Add it to the "
                   "built-in resources.");
        // The defaults are kept like a loaded asset, so the error is logged once per behaviour and
        // later calls return the same object.
        _config = std::make_shared<NitroConfig>();
    }
    return *_config;
}

bool NitroBehaviour::TryActivate() {
    // A disabled behaviour gets no physics steps, so its boost would never push nor run out.
    if (!IsActiveAndEnabled() || IsActive() || SaveManager::NitroCount() <= 0) {
        return false;
    }
    // The charge is taken and saved before the boost starts, so quitting in mid-boost doesn't
    // bring it back.
    SaveManager::AddNitro(-1);
    SaveManager::Save();

    namespace Events = AnalyticsEvents;
    const bool fromAd = SaveManager::ConsumeNitroWasAdGranted();
    ReportAnalytics(Events::NitroUsed, {{Events::Params::Source,
                                         AnalyticsEventParameter::StringParam(fromAd ? Events::Values::SourceRewarded
                                                                                     : Events::Values::SourceFree)}});

    // The time must be set before `Activated` is raised, so that listeners already see
    // `IsActive()` as true. Flames, sound and thrust follow with the next physics step.
    _timeRemaining = Config().nitroDuration;
    Log::Info("[NitroBehaviour] Nitro used on '{}' for {}s. Remaining charges: {}.", Name(),
              Format::Trimmed(_timeRemaining, 1), SaveManager::NitroCount());
    Activated.Invoke();
    return true;
}

void NitroBehaviour::Cancel() {
    if (!IsActive()) {
        return;
    }
    _timeRemaining = 0.0f;
    // Back to the idle value, so that the next boost doesn't take its first step on the ground for
    // a landing.
    _wasGrounded = true;
    ApplyEffects(false);
    Log::Info("[NitroBehaviour] Nitro boost cancelled on '" + Name() + "'.");
}

void NitroBehaviour::OnCreate() {
    if (!controller || !body) {
        Log::Error("[NitroBehaviour] " + Name() +
                   " is missing its controller/body reference; nitro disabled. Re-run MainVehicleBehaviour.Validate "
                   "to wire it.");
        SetEnabled(false);
        return;
    }
    // Resolves the tuning now, so a missing asset is reported at creation and not at the first
    // boost.
    Config();
}

void NitroBehaviour::OnStart() {
    if (!GameManager::Exists()) {
        Log::Info("[NitroBehaviour] " + Name() + " disabled because we are not in the game scene.");
        SetEnabled(false);
    }
}

// No physics step will come to switch the effects off, so it is done here. Clearing the time also
// means that enabling the behaviour again doesn't resume the old boost.
void NitroBehaviour::OnDisable() {
    ApplyEffects(false);
    _timeRemaining = 0.0f;
    _wasGrounded = true;
}

void NitroBehaviour::OnPhysicsStep() {
    // Uses the time left before this step is counted, so the effects go off one step after the
    // boost runs out.
    ApplyEffects(_timeRemaining > 0.0f);
    if (_timeRemaining <= 0.0f || !controller || !body) {
        return;
    }
    const NitroConfig& config = Config();
    _timeRemaining -= Time::PhysicsStep;
    const bool grounded = controller->isGrounded;
    if (grounded) {
        ApplyGroundThrust(config);
        // Grounded now but not in the previous boost step means that the car has just landed, so
        // the damping acts for one step per landing.
        if (!_wasGrounded) {
            ApplyLandingDamp(config);
        }
    }
    _wasGrounded = grounded;
    if (_timeRemaining <= 0.0f) {
        _timeRemaining = 0.0f;
        Log::Info("[NitroBehaviour] Nitro boost ended on '" + Name() + "'.");
    }
}

void NitroBehaviour::ApplyGroundThrust(const NitroConfig& config) {
    Vec3 direction = GetTransform().Forward();
    // Removes the vertical part, so a car pitched up or down is pushed along the level and not
    // into the air or the ground.
    direction -= math::Up * glm::dot(direction, math::Up);
    // A car pointing straight up or down has no level direction, and normalizing a zero vector
    // would give NaN.
    if (glm::dot(direction, direction) < 1e-6f) {
        return;
    }
    direction = glm::normalize(direction);
    const float along = glm::dot(direction, body->Velocity());
    // With the default tuning the fade runs from 80 to 90 m/s: at 85 m/s it is 0.5 and the thrust
    // 6 m/s², and from 90 m/s on there is none. Sideways speed doesn't count, and a car rolling
    // backwards gets the full thrust.
    const float low = config.maxBoostSpeed - config.maxSpeedFalloff;
    const float fade = low == config.maxBoostSpeed ? 0.0f : math::Clamp01((along - low) / (config.maxBoostSpeed - low));
    const float acceleration = config.groundThrustAccel * (1.0f - fade);
    if (acceleration > 0.0f) {
        body->AddForce(direction * acceleration, PushKind::Acceleration);
    }
}

void NitroBehaviour::ApplyLandingDamp(const NitroConfig& config) {
    const Vec3 spin = body->AngularVelocity();
    const float rate = glm::length(spin);
    if (rate * rate < 1e-6f) {
        return;
    }
    // The cap is the deceleration that stops the spin in exactly one step, so damping can't
    // reverse it. With a 0.02 s step, a spin of 0.1 rad/s is damped by 5 rad/s² and not by the
    // default 8.
    const float damp = std::min(config.landingDamp, rate / Time::PhysicsStep);
    body->AddTorque(-(spin / rate) * damp, PushKind::Acceleration);
}

void NitroBehaviour::ApplyEffects(bool on) {
    // The exhausts are written on each call, even when the state hasn't changed, so one added to
    // the list during a boost lights up at the next step.
    for (const Ref<Vexo_Exhaust>& exhaust : exhausts) {
        if (exhaust) {
            exhaust->nitroActive = on;
        }
    }
    if (on == _fxActive) {
        return;
    }
    _fxActive = on;
    // The sound source is made at the first boost that finds a clip and is reused afterwards.
    // Without a clip the boost runs silently.
    if (on && !_nosAudioSource && Vexo_Core::Settings().NOSClip) {
        _nosAudioSource = &Vexo_Core::NewAudioSource(Object(), {.audioName = "Nitro NOS Sound",
                                                                .minDistance = 5.0f,
                                                                .maxDistance = 50.0f,
                                                                .volume = nosSoundVolume,
                                                                .clip = Vexo_Core::Settings().NOSClip,
                                                                .loop = true});
    }
    if (const Ref<SoundSource> sound = _nosAudioSource) {
        if (on && !sound->IsPlaying()) {
            sound->Play();
        } else if (!on && sound->IsPlaying()) {
            sound->Stop();
        }
    }
}

} // namespace tolvane
