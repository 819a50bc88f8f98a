#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

#include <memory>
#include <vector>

namespace tolvane {

struct NitroConfig;
class RigidBody;
class SoundSource;
class Vexo_CarControllerV4;
class Vexo_Exhaust;

/// A timed push along the car's level forward direction, paid for with one of the player's saved charges. While it runs
/// the exhausts flame and the nitro sound loops; in the air there is no push, and the time runs on.
class NitroBehaviour final : public VehicleBehaviourBase {
public:
    std::vector<Ref<Vexo_Exhaust>> exhausts;
    float nosSoundVolume = 0.5f;
    Ref<Vexo_CarControllerV4> controller;
    Ref<RigidBody> body;

    /// Raised after a charge was spent and the boost began.
    Event<> Activated;

    bool IsActive() const { return _timeRemaining > 0.0f; }
    /// 1 at the start of a boost, 0 when idle.
    float NormalizedTimeRemaining() const;
    /// Rounded up, at least 1 while active; 0 when idle.
    int SecondsRemaining() const;
    /// The asset, or the defaults when there is none.
    const NitroConfig& Config();

    /// False, spending nothing, while a boost runs, no charge is left or the behaviour is off (outside the city, on
    /// another player's car).
    bool TryActivate();
    /// Ends a running boost; the charge is not returned.
    void Cancel();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    void ApplyGroundThrust(const NitroConfig& config);
    void ApplyLandingDamp(const NitroConfig& config);
    void ApplyEffects(bool on);

    std::shared_ptr<NitroConfig> _config;
    float _timeRemaining = 0.0f;
    bool _wasGrounded = true;
    bool _fxActive = false;
    Transient<Ref<SoundSource>> _nosAudioSource;
};

} // namespace tolvane
