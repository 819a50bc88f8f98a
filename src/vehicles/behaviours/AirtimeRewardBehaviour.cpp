/*
 * Each physics step sorts the car into displaced, grounded or airborne and moves a single jump
 * along. Time in the air adds up first, StartPhase opens the scoring once the minimum is reached,
 * Accrue grows the pending gold, and then either Land pays it or Abandon drops it. `_armed` guards
 * the start: ground contact sets it and Abandon clears it. `_previewedGold` remembers how much was
 * announced as pending, so that a dropped jump takes back that same amount.
 */
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"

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
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

const ActionRewardsConfig& AirtimeRewardBehaviour::Config() {
    if (!_config) {
        _config = VarnexConfigResolver::Get<ActionRewardsConfig>(VarnexFlagKeys::ActionRewardsConfig);
    }
    return *_config;
}

void AirtimeRewardBehaviour::OnCreate() {
    if (!controller || !body) {
        Log::Error("[AirtimeRewardBehaviour] " + Name() +
                   " is missing its controller/body reference; airtime rewards disabled. Re-run "
                   "MainVehicleBehaviour.Validate to wire it.");
        SetEnabled(false);
        return;
    }
    // Resolved here ahead of the first step. OnPhysicsStep goes through Config() as well, which is
    // why Accrue can read `_config` without a check.
    Config();
}

void AirtimeRewardBehaviour::OnStart() {
    if (!GameManager::Exists()) {
        SetEnabled(false); // the garage's car, or a menu's
    }
}

void AirtimeRewardBehaviour::OnDisable() {
    Abandon();
    // A position from before the pause would make the first step after enabling look like a
    // teleport.
    _hasLastPosition = false;
}

void AirtimeRewardBehaviour::OnPhysicsStep() {
    if (!controller || !body) {
        return;
    }
    const ActionRewardsConfig& config = Config();
    const float dt = Time::PhysicsStep;
    const Vec3 position = body->Position();
    const bool teleported =
        _hasLastPosition && glm::distance(position, _lastPosition) > config.AirTeleportResetDistance;
    // Stored before the early return below, so a teleport counts for one step and the next step
    // measures from the new place.
    _lastPosition = position;
    _hasLastPosition = true;
    // Sinking through the road is no jump, nor is whatever follows until the car is back on top of it.
    if (teleported || VehicleSetDown::IsUnderGround(*body)) {
        // Runs again on each step spent under the ground; the repeats raise no event, because the
        // first one has already cleared `_isScoring`.
        Abandon();
        return;
    }

    if (controller->isGrounded) {
        // Refreshed on each grounded step, so during a jump it holds the height of the last ground
        // touched, from which Accrue measures the drop.
        _lastGroundedY = position.y;
        _armed = true;
        if (_isScoring) {
            Land();
        } else {
            // A hop that ended before `AirMinSeconds` leaves its time here; without the reset,
            // short hops would add up to a scoring jump.
            _airTime = 0.0f;
        }
        return;
    }
    if (!_armed) {
        return; // dropped in mid-air; the next jump starts from the ground
    }
    _airTime += dt;
    // The time up to the minimum is not paid afterwards: with a minimum of 0.5 s, a jump of 1.5 s
    // accrues for about 1 s.
    if (_airTime < config.AirMinSeconds) {
        return;
    }
    if (!_isScoring) {
        StartPhase();
    }
    Accrue(position.y, dt);
}

void AirtimeRewardBehaviour::StartPhase() {
    _isScoring = true;
    _pendingGold = 0.0f;
    _previewedGold = 0;
    // No air time floors to -1, so the first Accrue of a jump announces itself even with no whole
    // gold yet.
    _lastReportedTenths = -1;
    AirStarted();
}

void AirtimeRewardBehaviour::Accrue(float height, float dt) {
    const ActionRewardsConfig& config = *_config;
    const bool tooLong = _airTime > config.AirMaxRewardedSeconds;
    // A limit of 0 or less switches the depth check off. With a limit of 10 m and the last ground
    // at 30 m, accrual stops below 20 m, and it would resume if the car rose above that again.
    const bool tooDeep = config.AirMaxDropMeters > 0.0f && _lastGroundedY - height > config.AirMaxDropMeters;
    if (!tooLong && !tooDeep) {
        _pendingGold += config.AirGoldPerSecond * dt;
    }

    // 1.27 s gives 12, so further steps stay silent until 1.3 s. The time goes on being announced
    // after accrual has stopped.
    const int tenths = math::FloorToInt(_airTime * 10.0f);
    if (tenths == _lastReportedTenths) {
        return;
    }
    _lastReportedTenths = tenths;
    const int gold = CurrentAirGold();
    AirTimeChanged(_airTime, gold);
    if (gold > _previewedGold) {
        // Only the growth is reported: after 3 gold, a total of 5 reports 2.
        RewardSourceReporter::ReportPending(RewardSource::Airtime, gold - _previewedGold);
        _previewedGold = gold;
    }
}

void AirtimeRewardBehaviour::Land() {
    // Time and amount are copied first, because the state is cleared before the reports and the
    // event; a listener of AirEnded already finds IsAirborneRewarding false.
    const float seconds = _airTime;
    // The whole gold is paid, also what accrued since the last announcement; a fraction is not.
    const int amount = CurrentAirGold();
    _isScoring = false;
    _airTime = 0.0f;
    _pendingGold = 0.0f;
    _previewedGold = 0;
    if (amount > 0) {
        RewardSourceReporter::Report(RewardSource::Airtime);
        SaveManager::AddGolds(amount);
        ActionRewardAnalytics::ReportAirtime(amount, seconds);
    }
    AirEnded(seconds, amount);
}

void AirtimeRewardBehaviour::Abandon() {
    const int previewed = _previewedGold;
    const bool wasScoring = _isScoring;
    const float seconds = _airTime;
    _isScoring = false;
    _airTime = 0.0f;
    _armed = false;
    _pendingGold = 0.0f;
    _previewedGold = 0;
    _lastReportedTenths = -1;
    // When no jump was scoring, the amount here is 0, as StartPhase and Land both reset it.
    RewardSourceReporter::CancelPending(RewardSource::Airtime, previewed);
    if (wasScoring) {
        AirEnded(seconds, 0);
    }
}

} // namespace tolvane
