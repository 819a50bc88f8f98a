#pragma once

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

#include <memory>

namespace tolvane {

struct ActionRewardsConfig;
class RigidBody;
class Vexo_CarControllerV4;

/// Times the car's jumps and pays gold for them. The HUD shows the gold of a jump as it grows.
///
/// A jump counts from the first step off the ground, and scores once it has lasted `AirMinSeconds`: from then on it
/// accrues gold by the second, announced to the gold popup as it grows, and pays it all on landing. It stops accruing
/// after `AirMaxRewardedSeconds` or a long fall below the last ground. A car that is put elsewhere (it moved farther in
/// one step than it can drive) loses its jump unpaid and has to touch the ground again before the next one counts.
/// Runs only on the player's car in the city.
class AirtimeRewardBehaviour final : public VehicleBehaviourBase {
public:
    Ref<Vexo_CarControllerV4> controller;
    Ref<RigidBody> body;

    Event<> AirStarted;
    Event<float, int> AirTimeChanged; // seconds, whole gold so far; once a tenth of a second
    Event<float, int> AirEnded;       // seconds, gold paid (0 for a jump that was dropped)

    bool IsAirborneRewarding() const { return _isScoring; }
    float CurrentAirTime() const { return _airTime; }
    int CurrentAirGold() const { return math::FloorToInt(_pendingGold); }
    /// Resolved once, when the car is created; the remote record, else its fallback, else the defaults.
    const ActionRewardsConfig& Config();

    /// The car was put back by hand: a jump under way is dropped without pay.
    void NotifyExternalReset() { Abandon(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    void StartPhase();
    void Accrue(float height, float dt);
    void Land();
    void Abandon();

    std::shared_ptr<const ActionRewardsConfig> _config;
    float _airTime = 0.0f;
    bool _isScoring = false;
    float _pendingGold = 0.0f;
    int _previewedGold = 0;
    bool _armed = false;
    float _lastGroundedY = 0.0f;
    int _lastReportedTenths = -1;
    Vec3 _lastPosition{};
    bool _hasLastPosition = false;
};

} // namespace tolvane
