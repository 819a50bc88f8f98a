#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "foundation/singletons/SingletonComponent.h"
#include "gameplay/events/EventType.h"
#include "gameplay/events/EventsConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvane {

class EventArea;
class EventCountdownCameraDirector;
class EventCountdownOverlay;
class EventEntryOverlay;
class EventFadeOverlay;
class EventHudOverlay;
class LevelObject;
class LevelRuntime;
class MainVehicleBehaviour;
struct LevelData;

/// Runs the timed events of the city. A car that stops in an `EventArea` gets a prompt; Start turns it into a time
/// trial or a jump challenge, or plays a rewarded ad for gold.
///
/// A level run isolates the player: traffic and the other areas go, the car is moved into a level spawned from pools,
/// and the commercial breaks, the micro goals, the milestone reward and leaving the car hold still while
/// `IsEventBlockingHud`. A fade, a 3-2-1-GO countdown with camera shots, the run on game time, the result screen; then
/// the gold that the player took is paid, a win moves the saved level on, and the car goes back where it was.
///
/// One event at a time, by the phase alone. Every flow is a task bound to the manager's life; destroying the manager
/// leaves no level, no isolation and no event overlay behind.
class EventManager final : public SingletonComponent<EventManager> {
public:
    enum class EventPhase { Idle, EntryPrompt, Starting, Running, Result };

    static constexpr std::string_view ConfigKey = "EventsConfig";
    static constexpr std::string_view CheckpointSfxName = "CheckpointPassed";

    int countdownSeconds = 3;                          // the first number of the countdown
    float entryLeaveHideDelay = 3.0f;                  // s, unscaled, that a prompt outlives the car leaving its area
    Ref<EventCountdownCameraDirector> countdownCamera; // optional
    float fadeDuration = 1.0f;                         // s, unscaled, of every fade to black and back
    float respawnLiftHeight = 1.5f;                    // m above the saved pose at which the car is put back
    std::string watchAndEarnPlacement = "watch_and_earn";

    /// A manager exists and isolates the player.
    static bool IsEventBlockingHud() { return Exists() && Instance()->Isolated(); }
    /// No on-foot controller, or the driver is in the car.
    static bool IsDriverSeated();

    /// Raised when the isolation begins and ends, with the type of the event.
    static inline StaticEvent<EventType> EventStarted;
    static inline StaticEvent<EventType> EventEnded;

    static std::shared_ptr<const EventsConfig> Config();
    static int GetCurrentLevelNumber(EventType type);
    static std::string ModeTitle(EventType type);
    /// Moves the saved level on by one, wrapping after the last.
    static void AdvanceLevel(EventType type);

    EventPhase Phase() const { return _phase; }
    bool Isolated() const { return _isolated; }
    bool IsRunHudActive() const;
    bool IsEntryPromptOpen() const { return _phase == EventPhase::EntryPrompt; }
    float TimeRemaining() const { return _timeRemaining; }
    EventType ActiveType() const { return _activeType; }
    int ActiveLevelNumber() const { return _activeLevelNumber; }
    int RewardAmount() const { return _rewardAmount; }
    Ref<EventArea> ActiveArea() const { return _activeArea; }
    const LevelRuntime& Level() const { return *_level; }

    // From the areas
    void NotifyAreaEntered(Ref<EventArea> area);
    void NotifyAreaExited(Ref<EventArea> area);

    // From the prompt. Close answers whether a prompt was open and has closed.
    void OnEntryStartPressed();
    bool OnEntryClosePressed();
    void CloseEntryPrompt();

    // From the result screen; each acts only while the result is up. A result that the game quits on before either
    // is taken as it stands, as its plain choice would take it.
    void OnResultResolved(bool win, int reward);
    void OnResultRetryRequested(int reward);

    /// A finish counts once the run has passed every checkpoint of its level, in order.
    void OnFinishReached(LevelObject& piece);
    void OnObstacleHit(LevelObject& piece);
    void OnCheckpointReached(LevelObject& piece);
    /// Of the run under way, or of the last one.
    std::size_t CheckpointsPassed() const { return _checkpointsPassed; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnQuit() override;

    void SetIsolated(bool isolated);
    /// Once a run: pays the reward, and moves a won level on.
    void TakeResult(bool win, int reward);
    void ShowEntryPrompt(Ref<EventArea> area);
    void StartLeaveHide();
    Task<> LeaveHideAsync(Ref<EventArea> area, CancellationToken token);
    void CancelLeaveHide();
    void OnFootModeChanged(bool onFoot);
    static std::shared_ptr<LevelData> ResolveLevel(EventType type, int& levelNumber);

    Task<> WatchAndEarnFlow();
    Task<> RunEventFlow();
    Task<> LaunchAndRun(Ref<MainVehicleBehaviour> vehicle, CancellationToken token);
    Task<> EndRun(Ref<MainVehicleBehaviour> vehicle, bool win, CancellationToken token);
    Task<> RestoreSequence();
    Task<> RetrySequence();
    void ArmLevel(bool arm);
    void HideEntryOverlay();
    void ResetToIdle();
    void AbortToFreeRoam();
    void PutVehicleBack();
    void CloseMilestoneReward();
    void ReturnToGameplayScreen();

    static void ShowCheckpoint(const Ref<LevelObject>& checkpoint, bool shown);
    static void PlaceVehicle(MainVehicleBehaviour& vehicle, const Vec3& position, const Quat& rotation,
                             float lift = 0.0f);
    static void SetVehicleControl(MainVehicleBehaviour& vehicle, bool canControl);
    static void CancelActiveNitro(const MainVehicleBehaviour* vehicle);
    Task<> FadeToBlack(CancellationToken token);
    Task<> FadeToClear(CancellationToken token);
    static bool IsPauseMenuOpen();
    static Task<> WaitWhilePauseMenuOpen(CancellationToken token);

    Ref<EventEntryOverlay> EntryOverlay();
    Ref<EventCountdownOverlay> CountdownOverlay();
    Ref<EventHudOverlay> HudOverlay();
    Ref<EventFadeOverlay> Fade();

    void ReportLevelStarted() const;
    void ReportLevelCompleted(bool win, int rewardGold) const;
    static std::string_view LevelTypeToken(EventType type);

    EventPhase _phase = EventPhase::Idle;
    Ref<EventArea> _activeArea;
    Ref<EventArea> _occupiedArea;
    EventType _activeType = EventType::JumpChallenge;
    std::shared_ptr<LevelData> _activeLevel;
    int _activeLevelNumber = 0;
    int _rewardAmount = 0;
    bool _isolated = false;
    bool _poseCaptured = false;
    Vec3 _preEventPos{0.0f};
    Quat _preEventRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _timeRemaining = 0.0f;
    std::size_t _checkpointsPassed = 0;
    struct OpenResult {
        bool win = false;
        int reward = 0; // without the ad's multiplier
    };
    std::optional<OpenResult> _openResult; // a run ended, and nothing was taken for it yet
    std::optional<TaskSource<bool>> _outcome;
    Transient<std::shared_ptr<LevelRuntime>> _level;
    Ref<SceneObject> _poolContainer;
    Ref<SceneObject> _spawnRoot;
    std::optional<CancellationSource> _leaveHideCts;
    bool _milestoneRewardClosed = false; // by the start of this run, which brings it back afterwards
    Ref<EventEntryOverlay> _entryOverlay;
    Ref<EventCountdownOverlay> _countdownOverlay;
    Ref<EventHudOverlay> _hudOverlay;
    Ref<EventFadeOverlay> _fadeOverlay;
};

} // namespace tolvane
