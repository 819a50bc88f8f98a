/*
 * Each physics step measures the slide and leads a drift through building up, scoring, and a grace
 * period in which the slide has lapsed but the drift is kept. While it scores, Accrue turns the
 * slide's intensity into points and the points into pending gold, and Pay moves whole gold from
 * there to the session total and the save. EndDrift settles what is left. Disabling the component
 * ends a scoring drift the same way, so its whole gold is still paid.
 */
#include "vehicles/behaviours/DriftRewardBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/rewards/ActionRewardAnalytics.h"
#include "gameplay/rewards/ActionRewardsConfig.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

const ActionRewardsConfig& DriftRewardBehaviour::Config() {
    if (!_config) {
        _config = VarnexConfigResolver::Get<ActionRewardsConfig>(VarnexFlagKeys::ActionRewardsConfig);
    }
    return *_config;
}

void DriftRewardBehaviour::OnCreate() {
    if (!controller || !body) {
        Log::Error("[DriftRewardBehaviour] " + Name() +
                   " is missing its controller/body reference; drift rewards disabled. Re-run "
                   "MainVehicleBehaviour.Validate to wire it.");
        SetEnabled(false);
        return;
    }
    Config();
}

void DriftRewardBehaviour::OnStart() {
    if (!GameManager::Exists()) {
        SetEnabled(false); // the garage's car, or a menu's
    }
}

void DriftRewardBehaviour::OnDisable() {
    // Without the check DriftEnded would also be raised for a drift that never started.
    if (_isScoring) {
        EndDrift();
    }
    _driftTime = 0.0f;
    _timeSinceCondition = 0.0f;
}

void DriftRewardBehaviour::OnPhysicsStep() {
    // Has to come before MeasureSlide, which, like Intensity and Accrue, dereferences `_config`
    // without a check.
    const ActionRewardsConfig& config = Config();
    const float dt = Time::PhysicsStep;
    const Slide slide = MeasureSlide();
    if (!slide.holds) {
        _timeSinceCondition += dt;
        // The grace also covers the build-up, so short slides with small gaps add up to one drift.
        // With a grace of 0.3 s, a gap of 0.2 s keeps the time gathered and one of 0.4 s clears
        // it; nothing is earned during the gap.
        if (_timeSinceCondition > config.DriftEndGrace) {
            if (_isScoring) {
                EndDrift();
            }
            _driftTime = 0.0f;
        }
        return;
    }
    _timeSinceCondition = 0.0f;
    _driftTime += dt;
    if (_driftTime < config.DriftMinDuration) {
        return;
    }
    if (!_isScoring) {
        StartDrift();
    }
    Accrue(slide, dt);
}

// Works in the horizontal plane, so falling or climbing adds no speed. The early returns give a
// default Slide, whose `holds` is false.
DriftRewardBehaviour::Slide DriftRewardBehaviour::MeasureSlide() const {
    if (!controller || !body || !controller->isGrounded) {
        return {};
    }
    const ActionRewardsConfig& config = *_config;
    const Vec3 velocity = body->Velocity();
    const Vec2 travel{velocity.x, velocity.z};
    const float travelLength = glm::length(travel);
    // From m/s to km/h: 10 m/s is 36 km/h.
    const float speedKmh = travelLength * 3.6f;
    // The length check still matters with a minimum speed of 0, as a standing car has no direction
    // of travel to compare.
    if (speedKmh < config.DriftMinSpeedKmh || travelLength < 0.001f) {
        return {};
    }
    const Vec3 forward = GetTransform().Forward();
    const Vec2 heading{forward.x, forward.z};
    const float headingSquared = glm::dot(heading, heading);
    // A car pointing straight up or down has no heading on the ground.
    if (headingSquared < 1e-6f) {
        return {};
    }
    const float lengths = travelLength * std::sqrt(headingSquared);
    // The flattened heading is shorter than 1 on a slope, hence the division by both lengths.
    // Travel (10, 0) against heading (0.6, 0.8) gives a cosine of 0.6, about 53 degrees. The clamp
    // keeps a rounding error just above 1 from turning the acos into NaN.
    const float cosine = lengths < 1e-15f ? 0.0f : math::Clamp(glm::dot(travel, heading) / lengths, -1.0f, 1.0f);
    const float slipAngle = glm::degrees(std::acos(cosine));
    const bool holds = slipAngle >= config.DriftMinSlipAngle && slipAngle <= config.DriftMaxSlipAngle;
    return {.holds = holds, .slipAngle = slipAngle, .speedKmh = speedKmh};
}

// Grows from 1 to `DriftMaxIntensity` with the average of two shares, angle and speed. With a
// maximum of 3, an angle share of 0.5 and a speed share of 1 give 1 + 2 * 0.75 = 2.5.
float DriftRewardBehaviour::Intensity(const Slide& slide) const {
    const ActionRewardsConfig& config = *_config;
    const auto share = [](float value, float from, float to) {
        // An empty or reversed range counts as a share of 0, which also avoids a division by zero.
        return to - from <= 0.001f ? 0.0f : math::Clamp01((value - from) / (to - from));
    };
    const float angle = share(slide.slipAngle, config.DriftMinSlipAngle, config.DriftMaxSlipAngle);
    const float speed = share(slide.speedKmh, config.DriftMinSpeedKmh, config.DriftIntensitySpeedKmh);
    return 1.0f + (config.DriftMaxIntensity - 1.0f) * math::Clamp01((angle + speed) / 2.0f);
}

void DriftRewardBehaviour::StartDrift() {
    // `_driftTime` is left alone here, so the reported duration includes the build-up that earned
    // no points.
    _isScoring = true;
    _sessionPoints = 0.0f;
    _sessionGold = 0;
    _pendingGold = 0.0f;
    _lastReportedPoints = 0;
    _lastReportedGold = 0;
    DriftStarted();
}

void DriftRewardBehaviour::Accrue(const Slide& slide, float dt) {
    const ActionRewardsConfig& config = *_config;
    const float points = Intensity(slide) * config.DriftPointsPerSecond * dt;
    _sessionPoints += points;
    _pendingGold += points * config.DriftGoldPerPoint;
    // A chunk size below 1 acts as 1. With a chunk of 5, pending gold of 5.3 pays 5 and leaves 0.3
    // for the next chunk.
    if (_pendingGold >= static_cast<float>(std::max(config.DriftGrantChunkGold, 1))) {
        Pay(math::FloorToInt(_pendingGold));
    }
    AnnounceScore();
}

void DriftRewardBehaviour::AnnounceScore() {
    const int points = math::FloorToInt(_sessionPoints);
    // Accrue calls this on each scoring step, but the event is raised only when the whole points
    // or the paid gold have changed.
    if (points == _lastReportedPoints && _sessionGold == _lastReportedGold) {
        return;
    }
    _lastReportedPoints = points;
    _lastReportedGold = _sessionGold;
    DriftScoreChanged(points, _sessionGold);
}

void DriftRewardBehaviour::EndDrift() {
    // What is left below one gold is not paid.
    Pay(math::FloorToInt(_pendingGold));
    const int points = math::FloorToInt(_sessionPoints);
    const int gold = _sessionGold;
    // Cleared before the event, so a listener finds IsDrifting false, while the points and gold
    // can still be read until the resets below.
    _isScoring = false;
    DriftEnded(points, gold);
    if (gold > 0) {
        // `_driftTime` is still intact here because both callers clear it only after EndDrift has
        // returned.
        ActionRewardAnalytics::ReportDrift(gold, points, _driftTime);
    }
    _sessionPoints = 0.0f;
    _sessionGold = 0;
    _pendingGold = 0.0f;
}

void DriftRewardBehaviour::Pay(int amount) {
    if (amount <= 0) {
        return;
    }
    _sessionGold = math::SaturatingAdd(_sessionGold, amount);
    // Only the paid part is taken off, so the fraction carries over to the next payment of the
    // same drift.
    _pendingGold -= static_cast<float>(amount);
    RewardSourceReporter::Report(RewardSource::Drift);
    SaveManager::AddGolds(amount);
}

} // namespace tolvane
