#pragma once

#include "engine/core/Event.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

#include <memory>

namespace tolvane {

struct ActionRewardsConfig;
class RigidBody;
class Vexo_CarControllerV4;

/// Scores the player's drifts and pays gold for them. The HUD shows a drift's points and gold as they grow.
///
/// A drift is the car sliding on the ground at `DriftMinSpeedKmh` or more, its travel between the record's smallest and
/// largest slip angle off its heading. Once that has lasted `DriftMinDuration` the drift scores, more for a wider
/// angle and a higher speed, and pays its gold in chunks while it lasts; a short straightening up (`DriftEndGrace`)
/// doesn't end it. At its end the rest is paid, whole gold only. Runs only on the player's car in the city.
class DriftRewardBehaviour final : public VehicleBehaviourBase {
public:
    Ref<Vexo_CarControllerV4> controller;
    Ref<RigidBody> body;

    Event<> DriftStarted;
    Event<int, int> DriftScoreChanged; // whole points, gold paid so far
    Event<int, int> DriftEnded;        // whole points, gold paid in all

    bool IsDrifting() const { return _isScoring; }
    float CurrentDriftPoints() const { return _sessionPoints; }
    /// s that the slide has held, its grace gaps not counted.
    float CurrentDriftTime() const { return _driftTime; }
    int CurrentDriftGold() const { return _sessionGold; }
    /// Resolved once, when the car is created; the remote record, else its fallback, else the defaults.
    const ActionRewardsConfig& Config();

private:
    struct Slide {
        bool holds = false;
        float slipAngle = 0.0f; // degrees
        float speedKmh = 0.0f;  // horizontal
    };

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    Slide MeasureSlide() const;
    float Intensity(const Slide& slide) const;
    void StartDrift();
    void Accrue(const Slide& slide, float dt);
    void EndDrift();
    void Pay(int amount);
    void AnnounceScore();

    std::shared_ptr<const ActionRewardsConfig> _config;
    float _driftTime = 0.0f;
    float _timeSinceCondition = 0.0f;
    bool _isScoring = false;
    float _sessionPoints = 0.0f;
    int _sessionGold = 0;
    float _pendingGold = 0.0f;
    int _lastReportedPoints = 0;
    int _lastReportedGold = 0;
};

} // namespace tolvane
