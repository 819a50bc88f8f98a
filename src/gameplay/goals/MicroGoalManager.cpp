/*
 * Runs up to three goal slots side by side, each going from empty to active to refilling and back
 * to active. In a frame that counts, OnFrame binds to the car if it has changed, takes one set of
 * readings and steps the slots in use with it. Coins, nitro uses, hits and wrecked props arrive as
 * events that only raise running counters, which a slot compares with the values it noted earlier.
 * A finished or expired goal leaves its slot before the event goes out, so listeners find the slot
 * already refilling. The rewarded ad spans many frames, so its task checks the slot again when it
 * resumes.
 */
#include "gameplay/goals/MicroGoalManager.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/goals/MicroGoalAnalytics.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalSignals.h"
#include "gameplay/gold/Gold.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "monetization/ads/IAdService.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

constexpr float ProgressAnnounceStep = 0.005f;

// The floor keeps the division in Ratio away from zero and stops a target of 0 from being met at
// once.
float Target(const MicroGoalDefinition& goal) {
    return std::max(goal.targetValue, 0.1f);
}

// Completion is kept apart from progress because a full bar does not finish every kind of goal.
struct Measure {
    float progress = 0.0f;
    bool complete = false;
};

// Needs a target above zero. 45 of 60 gives 0.75 and not complete; 72 of 60 gives a clamped 1 and
// complete.
Measure Ratio(float value, float target) {
    return {.progress = math::Clamp01(value / target), .complete = value >= target};
}

} // namespace

// Keeps the frame loop inside the slot array whatever was authored: 0 becomes 1 and 5 becomes 3.
int MicroGoalManager::SlotCount() const {
    return std::clamp(slotCount, 1, MaxSlots);
}

bool MicroGoalManager::TryGetActiveGoal(int slot, MicroGoalPtr& goal, float& progress, int& secondsRemaining) const {
    if (slot < 0 || slot >= MaxSlots || _slots[slot].State != SlotState::Active || !_slots[slot].Goal) {
        goal = nullptr;
        progress = 0.0f;
        secondsRemaining = 0;
        return false;
    }
    goal = _slots[slot].Goal;
    progress = _slots[slot].Progress;
    secondsRemaining = RemainingSeconds(_slots[slot]);
    return true;
}

int MicroGoalManager::RemainingSeconds(const Slot& slot) const {
    if (!slot.Goal) {
        return 0;
    }
    // Rounds up, so 12.3 idle seconds of 60 leave 47.7 and show 48, and 0 appears only when the
    // time is really used up.
    return std::max(0, math::CeilToInt(slot.Goal->timeoutSeconds - slot.IdleTimer));
}

// Life

void MicroGoalManager::OnCreate() {
    _slots = {};
    _live.recent.reserve(8);
    _live.pickBuffer.reserve(32);
    // Set here and not in OnEnable, so switching the component off and on does not start the wait
    // again.
    _startDelayRemaining = startDelaySeconds;
}

void MicroGoalManager::OnEnable() {
    // Assigned before the event, so that a listener reading Current already gets this manager.
    _current = Ref<MicroGoalManager>(this);
    CurrentChanged();
    Gold::Collected.Add(this, [this] { ++_coinCount; });
    MicroGoalSignals::DestructibleWrecked.Add(this, [this] { ++_destructibleCount; });
}

void MicroGoalManager::OnDisable() {
    // Another manager may have become current in the meantime; clearing without this test would
    // wipe out that one.
    if (_current->Get() == this) {
        _current = nullptr;
        CurrentChanged();
    }
    Gold::Collected.Remove(this);
    MicroGoalSignals::DestructibleWrecked.Remove(this);
    // A hold has to be unbroken, so being disabled ends it. Distance, idle time and progress stay
    // as they were.
    for (Slot& slot : _slots) {
        slot.HoldSeconds = 0.0f;
    }
}

void MicroGoalManager::OnDestroy() {
    // The hooks on the car last until here, not just until OnDisable, so hits and nitro uses are
    // still counted while the component is disabled.
    Unsubscribe();
}

void MicroGoalManager::Unsubscribe() {
    if (_live.subscribedDamage) {
        _live.subscribedDamage->OnHit.Remove(this);
    }
    if (_live.subscribedNitro) {
        _live.subscribedNitro->Activated.Remove(this);
    }
    _live.subscribedDamage = nullptr;
    _live.subscribedNitro = nullptr;
}

// Each frame

void MicroGoalManager::OnFrame() {
    const float dt = Time::Delta();
    if (dt <= 0.0f) {
        return;
    }
    const Ref<GameManager> game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const Ref<MainVehicleBehaviour> vehicle = game ? game->SpawnedVehicle() : nullptr;
    // Returning here freezes the start delay, the refill timers and the idle timers alike, so no
    // goal runs out while an event blocks the HUD.
    if (!vehicle || EventManager::IsEventBlockingHud()) {
        return;
    }
    // Has to come before Read, which dereferences the tracked vehicle.
    if (vehicle != _live.trackedVehicle) {
        TrackVehicle(vehicle);
    }
    // The frame that uses up the delay goes straight on to step the slots.
    if (_startDelayRemaining > 0.0f) {
        _startDelayRemaining -= dt;
        if (_startDelayRemaining > 0.0f) {
            return;
        }
    }
    const FrameReadings readings = Read(dt);
    for (int index = 0; index < SlotCount(); ++index) {
        Step(index, readings, dt);
    }
}

// Expects a non-null vehicle. Each part is hooked only when it differs from the one already
// hooked; adding a second handler to the same part would count its hits or nitro uses twice.
void MicroGoalManager::TrackVehicle(const Ref<MainVehicleBehaviour>& vehicle) {
    _live.trackedVehicle = vehicle;
    const Ref<VehicleDamageReceiver> damage = vehicle->damageReceiver;
    if (damage != _live.subscribedDamage) {
        if (_live.subscribedDamage) {
            _live.subscribedDamage->OnHit.Remove(this);
        }
        _live.subscribedDamage = damage;
        if (damage) {
            damage->OnHit.Add(this, [this] { ++_hitCount; });
        }
    }
    const Ref<NitroBehaviour> nitro = vehicle->nitroBehaviour;
    if (nitro != _live.subscribedNitro) {
        if (_live.subscribedNitro) {
            _live.subscribedNitro->Activated.Remove(this);
        }
        _live.subscribedNitro = nitro;
        if (nitro) {
            nitro->Activated.Add(this, [this] { ++_nitroCount; });
        }
    }
    // Seconds held in one car do not carry over to the next, while distance and counter baselines
    // do.
    for (Slot& slot : _slots) {
        slot.HoldSeconds = 0.0f;
    }
}

MicroGoalManager::FrameReadings MicroGoalManager::Read(float dt) const {
    FrameReadings readings;
    const MainVehicleBehaviour& car = *_live.trackedVehicle;
    if (const Ref<RigidBody> body = car.rigidbody) {
        const Vec3 velocity = body->Velocity();
        // Vertical speed is left out, so falling adds nothing. Velocities of 3 and 4 m/s give 5
        // m/s, which is 18 km/h and, at a dt of 0.02, 0.1 m.
        const float horizontal = std::hypot(velocity.x, velocity.z);
        // A parked car makes no progress on any goal, least of all on those that count metres.
        const float driven = horizontal >= RestSpeed ? horizontal : 0.0f;
        readings.SpeedKmh = driven * 3.6f;
        readings.DistanceDelta = driven * dt;
    }
    if (const Ref<DriftRewardBehaviour> drift = car.driftRewardBehaviour) {
        readings.DriftSeconds = drift->CurrentDriftTime();
        // Points read 0 as soon as the drift ends, so the target must be reached while the car is
        // still drifting.
        readings.DriftPoints = drift->IsDrifting() ? drift->CurrentDriftPoints() : 0.0f;
    }
    if (const Ref<AirtimeRewardBehaviour> air = car.airtimeRewardBehaviour) {
        readings.AirSeconds = air->CurrentAirTime();
    }
    if (const Ref<Vexo_CarControllerV4> controller = car.vehicleController) {
        readings.BrakePressed = controller->brakeInput > BrakeInputThreshold;
        // Either direction counts: -0.4 is steering, 0.3 is not.
        readings.Steering = std::abs(controller->steerInput) > SteerInputThreshold;
    }
    if (const Ref<VehicleDamageReceiver> damage = car.damageReceiver) {
        // Maps engine health from 100 down to the critical value onto 0..1: with a critical health
        // of 20, a health of 60 gives 40 / 80 = 0.5. A critical health at or near 100 leaves no
        // span to divide by and reads 0.
        const float span = 100.0f - damage->CriticalHealth();
        readings.DamageNormalized = span <= 0.001f ? 0.0f : math::Clamp01((100.0f - damage->EngineHealth()) / span);
        readings.IsWrecked = damage->IsImmovable();
    }
    return readings;
}

// When the pool has no goal to give, an empty or refilling slot keeps its state and tries again
// next frame. A goal activated here is first measured in the following frame.
void MicroGoalManager::Step(int index, const FrameReadings& readings, float dt) {
    Slot& slot = _slots[index];
    switch (slot.State) {
    case SlotState::Refilling:
        slot.RefillTimer -= dt;
        if (slot.RefillTimer <= 0.0f) {
            Activate(index);
        }
        break;
    case SlotState::Empty:
        Activate(index);
        break;
    case SlotState::Active:
        StepActive(index, readings, dt);
        break;
    }
}

void MicroGoalManager::StepActive(int index, const FrameReadings& readings, float dt) {
    Slot& slot = _slots[index];
    if (!slot.Goal) {
        slot = {};
        return;
    }
    // The idle timer stands still while the ad plays, so the goal cannot expire under it.
    if (slot.AdInFlight) {
        return;
    }
    const MicroGoalDefinition& goal = *slot.Goal;
    const float target = Target(goal);
    // A frame that breaks the rule throws away all metres so far; other frames add theirs.
    const auto driveWithout = [&](bool brokenNow) {
        slot.DistanceMeters = brokenNow ? 0.0f : slot.DistanceMeters + readings.DistanceDelta;
        return Ratio(slot.DistanceMeters, target);
    };
    Measure measure;
    switch (goal.goalType) {
    case MicroGoalType::HoldSpeed: {
        // Here the target is the speed and the secondary target the seconds. With 100 km/h for 5
        // s, two seconds held give 0.4, and one frame below 100 drops it to 0.
        slot.HoldSeconds = readings.SpeedKmh >= target ? slot.HoldSeconds + dt : 0.0f;
        measure = Ratio(slot.HoldSeconds, std::max(goal.secondaryTarget, 0.1f));
        break;
    }
    case MicroGoalType::DriftDuration:
        measure = Ratio(readings.DriftSeconds, target);
        break;
    case MicroGoalType::DriftPoints:
        measure = Ratio(readings.DriftPoints, target);
        break;
    case MicroGoalType::AirTime:
        measure = Ratio(readings.AirSeconds, target);
        break;
    case MicroGoalType::DriveDistance:
        measure = driveWithout(false);
        break;
    case MicroGoalType::CollectCoins:
        // The counter runs on across goals, so only the difference counts: 15 coins now against a
        // baseline of 12 is 3, or 0.3 of a target of 10.
        measure = Ratio(static_cast<float>(_coinCount - slot.BaselineCount), target);
        break;
    case MicroGoalType::UseNitro:
        measure = Ratio(static_cast<float>(_nitroCount - slot.BaselineCount), target);
        break;
    case MicroGoalType::DriveNoCrash:
        // Several hits since the last step restart the distance once. The new count must be
        // stored, or the distance would restart every frame.
        if (_hitCount != slot.LastHitCount) {
            slot.LastHitCount = _hitCount;
            slot.DistanceMeters = readings.DistanceDelta;
            measure = Ratio(slot.DistanceMeters, target);
        } else {
            measure = driveWithout(false);
        }
        break;
    case MicroGoalType::DriveNoBrake:
        measure = driveWithout(readings.BrakePressed);
        break;
    case MicroGoalType::DriveNoSteer:
        measure = driveWithout(readings.Steering);
        break;
    case MicroGoalType::ReachFullDamage:
        // The bar can be full before the car is wrecked; only the wreck completes the goal.
        measure = {.progress = readings.DamageNormalized, .complete = readings.IsWrecked};
        break;
    case MicroGoalType::WatchRewardedAd:
        // Progress stays level, so the idle timer runs every frame until an ad starts. Completion
        // comes from PlayAdAsync alone.
        measure = {.progress = slot.Progress, .complete = false};
        break;
    case MicroGoalType::Destructibles:
        measure = Ratio(static_cast<float>(_destructibleCount - slot.BaselineCount), target);
        break;
    case MicroGoalType::ReachSpeed:
    // A type number outside the enum is measured as a speed goal too.
    default:
        measure = Ratio(readings.SpeedKmh, target);
        break;
    }
    const float progress = math::Clamp01(measure.progress);
    if (measure.complete) {
        Complete(index);
        // Complete has reset the slot, so nothing below may go on using it.
        return;
    }
    // Idle is judged against the real progress of the frame before: a goal that stalls just above what was last
    // announced must still run out of time.
    const bool advanced = progress > slot.LastRealProgress;
    // Stored on a fall as well, so climbing back counts as progress: after 0.6 and 0.4, a frame at
    // 0.5 is not idle.
    slot.LastRealProgress = progress;
    if (!advanced) {
        // Progress pauses this timer but does not reset it. With a time-out of 60, 40 idle
        // seconds, a stretch of progress and 20 more idle seconds expire the goal.
        slot.IdleTimer += dt;
        if (slot.IdleTimer >= goal.timeoutSeconds) {
            Expire(index);
            return;
        }
    }
    // The stored value starts at -1, which no real count equals, so a new goal announces its time
    // on its first step.
    if (const int seconds = RemainingSeconds(slot); seconds != slot.LastReportedSeconds) {
        slot.LastReportedSeconds = seconds;
        GoalTimeRemainingChanged(index, seconds);
    }
    // Measured from the last announced value, so slow changes add up until they are worth an
    // event: from 0.500, 0.503 stays silent and 0.506 is sent.
    if (std::abs(progress - slot.Progress) >= ProgressAnnounceStep) {
        slot.Progress = progress;
        GoalProgressChanged(index, progress);
    }
}

// Slots

void MicroGoalManager::Activate(int index) {
    // Picked before the slot is touched, so a null result leaves the slot as it was for another
    // try.
    MicroGoalPtr goal = Pick();
    if (!goal) {
        return;
    }
    Slot& slot = _slots[index];
    slot = {};
    slot.State = SlotState::Active;
    slot.Goal = goal;
    switch (goal->goalType) {
    case MicroGoalType::Destructibles:
        slot.BaselineCount = _destructibleCount;
        break;
    case MicroGoalType::UseNitro:
        slot.BaselineCount = _nitroCount;
        break;
    case MicroGoalType::CollectCoins:
        slot.BaselineCount = _coinCount;
        break;
    default:
        break;
    }
    // Hits taken before the goal began must not restart its distance.
    slot.LastHitCount = _hitCount;
    GoalActivated(index, goal);
}

void MicroGoalManager::Complete(int index) {
    // This copy keeps the goal at hand after the slot is cleared.
    const MicroGoalPtr goal = _slots[index].Goal;
    Remember(goal);
    _slots[index] = {};
    _slots[index].State = SlotState::Refilling;
    _slots[index].RefillTimer = refillDelayAfterComplete;
    PayReward(goal);
    GoalCompleted(index, goal, goal->rewardGold);
}

void MicroGoalManager::Expire(int index) {
    const MicroGoalPtr goal = _slots[index].Goal;
    Remember(goal);
    _slots[index] = {};
    _slots[index].State = SlotState::Refilling;
    _slots[index].RefillTimer = refillDelayAfterExpire;
    MicroGoalAnalytics::ReportExpired(goal.get());
    GoalExpired(index, goal);
}

void MicroGoalManager::PayReward(const MicroGoalPtr& goal) {
    if (goal->rewardGold > 0) {
        RewardSourceReporter::Report(RewardSource::MicroGoal);
        SaveManager::AddGolds(goal->rewardGold);
    }
    // Reported even when the goal pays no gold.
    MicroGoalAnalytics::ReportCompleted(goal.get(), goal->rewardGold);
}

void MicroGoalManager::Remember(const MicroGoalPtr& goal) {
    if (recentHistoryLength <= 0) {
        return;
    }
    std::vector<MicroGoalPtr>& recent = _live.recent;
    // A goal already listed moves to the newest place. With a length of 3, A B C and then B gives
    // A C B, and D after that gives C B D.
    std::erase(recent, goal);
    recent.push_back(goal);
    while (static_cast<int>(recent.size()) > recentHistoryLength) {
        recent.erase(recent.begin());
    }
}

// Compares pointers, so two pool entries with equal contents count as different goals.
bool MicroGoalManager::IsOnActiveSlot(const MicroGoalPtr& goal) const {
    return std::ranges::any_of(_slots,
                               [&](const Slot& slot) { return slot.State == SlotState::Active && slot.Goal == goal; });
}

MicroGoalPtr MicroGoalManager::Pick() {
    std::vector<MicroGoalPtr>& candidates = _live.pickBuffer;
    const auto fill = [&](bool skipRecent) {
        candidates.clear();
        for (const MicroGoalPtr& goal : goalPool) {
            if (goal && !IsOnActiveSlot(goal) &&
                !(skipRecent && std::ranges::find(_live.recent, goal) != _live.recent.end())) {
                candidates.push_back(goal);
            }
        }
    };
    // Recent goals are let back in only when nothing else is left; a goal active in another slot
    // stays barred in both passes.
    fill(true);
    if (candidates.empty()) {
        fill(false);
    }
    if (candidates.empty()) {
        return nullptr;
    }
    float total = 0.0f;
    for (const MicroGoalPtr& goal : candidates) {
        total += goal->pickWeight;
    }
    // Weighted draw: with weights 1 and 3 and a random value of 0.5, remaining starts at 2, falls
    // to 1, then to -2, and picks the second.
    float remaining = total * Random::Shared().Value();
    for (const MicroGoalPtr& goal : candidates) {
        remaining -= goal->pickWeight;
        if (remaining <= 0.0f) {
            return goal;
        }
    }
    // Reached when float rounding leaves a small remainder after the last weight.
    return candidates.back();
}

// The ad goal

void MicroGoalManager::RequestAdComplete(int slot) {
    if (slot < 0 || slot >= MaxSlots) {
        return;
    }
    const Slot& state = _slots[slot];
    // The in-flight test makes a second press during the ad do nothing.
    if (state.State != SlotState::Active || state.AdInFlight || !state.Goal ||
        state.Goal->goalType != MicroGoalType::WatchRewardedAd) {
        return;
    }
    PlayAdAsync(slot).Forget();
}

Task<> MicroGoalManager::PlayAdAsync(int index) {
    const MicroGoalPtr goal = _slots[index].Goal;
    _slots[index].AdInFlight = true;
    const bool granted = co_await WatchRewardedAdAsync(std::string(AdPlacement));
    // The component may have been destroyed during the wait, so this comes before any use of its
    // slots.
    if (IsDestroyed()) {
        co_return;
    }
    // If the slot has moved on to another goal, its flag is not this task's to clear.
    if (_slots[index].Goal == goal) {
        _slots[index].AdInFlight = false;
    }
    // The goal stays active, so the button can be pressed again, and its idle timer goes on from
    // where it stopped.
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        co_return;
    }
    if (_slots[index].State == SlotState::Active && _slots[index].Goal == goal) {
        Complete(index);
    } else {
        PayReward(goal); // the card is gone, but the ad was watched
    }
}

} // namespace tolvane
