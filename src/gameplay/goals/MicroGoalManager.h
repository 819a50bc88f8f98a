#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>
#include <vector>

namespace tolvane {

class MainVehicleBehaviour;
class NitroBehaviour;
class VehicleDamageReceiver;
struct MicroGoalDefinition;

using MicroGoalPtr = std::shared_ptr<const MicroGoalDefinition>;

/// One to three short challenges that run at once while the player drives freely: reach or hold a speed, drift, fly,
/// drive without crashing, braking or steering, collect coins, use nitro, wreck the car or a prop, watch an ad. Each
/// has a target, a reward and a time-out that runs only in frames without progress; a finished goal frees its slot,
/// which refills with another goal from the pool after a short delay. It reads the player's car once a frame and
/// raises the events that the goal cards show. Nothing is saved: a new city starts with empty slots. Timed events and
/// the pause stop it.
class MicroGoalManager final : public Component {
public:
    static constexpr int MaxSlots = 3;
    static constexpr float BrakeInputThreshold = 0.3f;
    static constexpr float SteerInputThreshold = 0.35f;
    /// Below it the car stands: what its body still reports is the solver's jitter, which is no speed and no distance.
    static constexpr float RestSpeed = 0.1f; // m/s
    static constexpr std::string_view AdPlacement = "micro_goal";

    enum class SlotState { Empty, Active, Refilling };

    struct Slot {
        SlotState State = SlotState::Empty;
        MicroGoalPtr Goal;
        float Progress = 0.0f;  // 0..1, as last announced
        float IdleTimer = 0.0f; // s without progress
        float RefillTimer = 0.0f;
        float HoldSeconds = 0.0f;
        float DistanceMeters = 0.0f;
        int LastReportedSeconds = -1;
        int BaselineCount = 0;
        int LastHitCount = 0;
        bool AdInFlight = false;
        float LastRealProgress = 0.0f; // of the previous frame, for telling idle frames
    };

    /// What the car says in one frame; a missing part reads 0 or false.
    struct FrameReadings {
        float SpeedKmh = 0.0f; // horizontal
        float DriftSeconds = 0.0f;
        float DriftPoints = 0.0f;
        float AirSeconds = 0.0f;
        float DistanceDelta = 0.0f; // m, horizontal, this frame
        bool BrakePressed = false;
        bool Steering = false;
        float DamageNormalized = 0.0f;
        bool IsWrecked = false;
    };

    std::vector<MicroGoalPtr> goalPool;
    int slotCount = 2;
    float startDelaySeconds = 3.0f;
    float refillDelayAfterComplete = 1.2f;
    float refillDelayAfterExpire = 0.4f;
    int recentHistoryLength = 3;

    Event<int, const MicroGoalPtr&> GoalActivated;
    Event<int, float> GoalProgressChanged;
    Event<int, int> GoalTimeRemainingChanged;
    Event<int, const MicroGoalPtr&, int> GoalCompleted; // slot, goal, reward
    Event<int, const MicroGoalPtr&> GoalExpired;

    /// The enabled manager of the city, for the HUD, which outlives scenes; null when there is none.
    static Ref<MicroGoalManager> Current() { return *_current; }
    /// Whenever `Current` changes: a HUD that stays enabled from one city to the next follows it by this.
    static inline StaticEvent<> CurrentChanged;

    /// The slots in use, 1..3.
    int SlotCount() const;
    /// True, with the goal, its announced progress and its seconds left, for an active slot 0..2.
    bool TryGetActiveGoal(int slot, MicroGoalPtr& goal, float& progress, int& secondsRemaining) const;
    /// The watch button of an ad goal: plays the rewarded ad, and completes the goal when it is granted.
    void RequestAdComplete(int slot);
    const Slot& GetSlot(int slot) const { return _slots.at(slot); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

    void TrackVehicle(const Ref<MainVehicleBehaviour>& vehicle);
    void Unsubscribe();
    FrameReadings Read(float dt) const;
    void Step(int index, const FrameReadings& readings, float dt);
    void StepActive(int index, const FrameReadings& readings, float dt);
    void Activate(int index);
    void Complete(int index);
    void Expire(int index);
    void Remember(const MicroGoalPtr& goal);
    MicroGoalPtr Pick();
    bool IsOnActiveSlot(const MicroGoalPtr& goal) const;
    int RemainingSeconds(const Slot& slot) const;
    Task<> PlayAdAsync(int index);

    static void PayReward(const MicroGoalPtr& goal);

    static inline GameStatic<Ref<MicroGoalManager>> _current;

    std::array<Slot, MaxSlots> _slots{};
    struct Live {
        std::vector<MicroGoalPtr> recent;
        std::vector<MicroGoalPtr> pickBuffer;
        Ref<MainVehicleBehaviour> trackedVehicle;
        Ref<VehicleDamageReceiver> subscribedDamage;
        Ref<NitroBehaviour> subscribedNitro;
    };
    Transient<Live> _live;
    int _coinCount = 0;
    int _nitroCount = 0;
    int _hitCount = 0;
    int _destructibleCount = 0;
    float _startDelayRemaining = 0.0f;
};

} // namespace tolvane
