/*
 * Drives the event prompt and judges the run, with `_phase` deciding which calls count. Areas
 * report the car: `_occupiedArea` is the area last entered and not yet left, `_activeArea` the one
 * that the prompt or run belongs to. Start hands over to a flow, while Close, leaving the area or
 * stepping out of the car leads back to idle through `CloseEntryPrompt`. During a run, the clock,
 * the finish and the obstacles all complete the same `_outcome`, true for a win and false for a
 * loss.
 */
#include "gameplay/events/EventManager.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventCountdownCameraDirector.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/events/EventHudOverlay.h"
#include "gameplay/events/EventLevelContainer.h"
#include "gameplay/events/LevelRuntime.h"
#include "shell/audio/SFXManager.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"

namespace tolvane {
namespace {

// Looks the overlay up on first use and keeps it. A miss is not remembered, so the next call asks
// again; callers must handle null.
template <class T>
Ref<T> Resolve(Ref<T>& cache) {
    if (!cache && GameUIManager::Exists()) {
        cache = GameUIManager::Instance()->GetOverlayUI<T>();
    }
    return cache;
}

} // namespace

// Read by others

std::shared_ptr<const EventsConfig> EventManager::Config() {
    return VarnexConfigResolver::Get<EventsConfig>(ConfigKey);
}

bool EventManager::IsDriverSeated() {
    return !OnFootModeController::Exists() || !OnFootModeController::Instance()->IsOnFoot();
}

bool EventManager::IsRunHudActive() const {
    return (_phase == EventPhase::Starting || _phase == EventPhase::Running) && _activeType != EventType::WatchAndEarn;
}

// Every type but the time trial reads the jump challenge's number, so `ShowEntryPrompt` branches
// off `WatchAndEarn` before it resolves a level.
int EventManager::GetCurrentLevelNumber(EventType type) {
    return type == EventType::TimeTrial ? SaveManager::TimeTrialLevel() : SaveManager::JumpChallengeLevel();
}

std::string EventManager::ModeTitle(EventType type) {
    return type == EventType::TimeTrial ? "TIME TRIAL" : "JUMP CHALLENGE";
}

void EventManager::AdvanceLevel(EventType type) {
    const auto levels = EventLevelContainer::Instance();
    const int count = levels ? levels->GetLevelCount(type) : 0;
    int number = GetCurrentLevelNumber(type);
    // Wraps before adding. With 5 levels, 5 becomes 0 and then 1, while 3 becomes 4. A saved 7,
    // which plays level 2, becomes 2 and then 3. Without any levels the number just goes up by
    // one.
    if (count > 0) {
        number %= count;
    }
    const int next = math::SaturatingAdd(number, 1);
    type == EventType::TimeTrial ? SaveManager::SetTimeTrialLevel(next) : SaveManager::SetJumpChallengeLevel(next);
    SaveManager::Save();
}

std::shared_ptr<LevelData> EventManager::ResolveLevel(EventType type, int& levelNumber) {
    levelNumber = GetCurrentLevelNumber(type);
    const auto levels = EventLevelContainer::Instance();
    return levels ? levels->GetLevel(type, levelNumber) : nullptr;
}

void EventManager::SetIsolated(bool isolated) {
    // The events are raised only on a change, so starts and ends stay paired however often
    // `ResetToIdle` runs. The flag is set first, so listeners that ask `Isolated` see the new
    // state.
    if (_isolated == isolated) {
        return;
    }
    _isolated = isolated;
    (isolated ? EventStarted : EventEnded).Invoke(_activeType);
}

// Life

void EventManager::OnCreate() {
    SingletonComponent::OnCreate();
    SceneObject& pool = Object().AddChild("EventLevelPool");
    // Inactive, so whatever is parked under it is inactive too.
    pool.SetActive(false);
    _poolContainer = pool;
    // Not a child of the manager's object, which is why `OnDestroy` has to destroy it separately.
    SceneObject& root = SceneObject::Create("EventLevelRoot");
    _spawnRoot = root;
    _level = std::make_shared<LevelRuntime>(_poolContainer);
}

void EventManager::OnStart() {
    if (OnFootModeController::Exists()) {
        OnFootModeController::Instance()->ModeChanged.Add(this, &EventManager::OnFootModeChanged);
    }
}

void EventManager::OnDestroy() {
    CancelLeaveHide();
    if (OnFootModeController::Exists()) {
        OnFootModeController::Instance()->ModeChanged.Remove(this);
    }
    // Raises `EventEnded` if an event was still isolating the player, so listeners can undo what
    // they did at its start.
    SetIsolated(false);
    if (countdownCamera) {
        countdownCamera->End();
    }
    if (_level && _level->IsSpawned()) {
        ArmLevel(false);
        _level->Despawn();
    }
    if (_spawnRoot) {
        _spawnRoot->Destroy();
    }
    if (GameUIManager::Exists()) {
        const Ref<GameUIManager> ui = GameUIManager::Instance();
        // Straight from the lists: a lookup that misses would log.
        for (const Ref<OverlayBase>& overlay : ui->Overlays()) {
            const bool ours = dynamic_cast<EventEntryOverlay*>(overlay.Get()) ||
                              dynamic_cast<EventCountdownOverlay*>(overlay.Get()) ||
                              dynamic_cast<EventHudOverlay*>(overlay.Get());
            if (ours && overlay->ShowingOrShown()) {
                overlay->Hide(true);
            }
            if (auto* fade = dynamic_cast<EventFadeOverlay*>(overlay.Get())) {
                // A zero duration skips the frame loop, so the fade reaches clear without waiting
                // for a frame that this manager may not live to see.
                fade->FadeAsync(0.0f, 0.0f, {}).Forget();
            }
        }
    }
    SingletonComponent::OnDestroy();
}

// The prompt

void EventManager::NotifyAreaEntered(Ref<EventArea> area) {
    if (!area) {
        return;
    }
    // Recorded even when no prompt may open now, so that `OnFootModeChanged` can offer the event
    // once the driver is back in the car.
    _occupiedArea = area;
    if (_phase == EventPhase::Starting || _phase == EventPhase::Running || _phase == EventPhase::Result ||
        !IsDriverSeated()) {
        return;
    }
    // Coming back before the leave delay runs out keeps the open prompt; entering another area
    // replaces it.
    if (_phase == EventPhase::EntryPrompt && area == _activeArea) {
        CancelLeaveHide();
        return;
    }
    ShowEntryPrompt(area);
}

void EventManager::ShowEntryPrompt(Ref<EventArea> area) {
    if (!IsDriverSeated()) {
        return;
    }
    CancelLeaveHide();
    const EventType type = area->GetEventType();
    std::shared_ptr<LevelData> level;
    int levelNumber = 0;
    std::string title;
    std::string actionLabel;
    if (type == EventType::WatchAndEarn) {
        _rewardAmount = Config()->watchAndEarnGold;
        title = "WATCH &\nEARN";
        actionLabel = "WATCH AD";
    } else {
        level = ResolveLevel(type, levelNumber);
        // The members of the new prompt are not yet set here, so a missing level closes any older
        // prompt and leaves the manager idle.
        if (!level) {
            Log::Error("[EventManager] No level found for {} #{}.", EnumName(type), levelNumber);
            HideEntryOverlay();
            ResetToIdle();
            return;
        }
        _rewardAmount = level->WinRewardGold();
        actionLabel = "START";
        title = type == EventType::TimeTrial ? "TIME TRIAL" : "JUMP\nCHALLENGE";
    }
    _activeArea = area;
    _activeType = type;
    _activeLevel = std::move(level);
    _activeLevelNumber = levelNumber;
    _phase = EventPhase::EntryPrompt;
    if (const Ref<EventEntryOverlay> overlay = EntryOverlay()) {
        overlay->Show(false, EventEntryData{title, actionLabel, _rewardAmount, type});
    }
}

void EventManager::NotifyAreaExited(Ref<EventArea> area) {
    if (_occupiedArea == area) {
        _occupiedArea = {};
    }
    // Leaving an area other than the one prompting must not close the prompt, as when areas
    // overlap and the car has already entered the next.
    if (_phase == EventPhase::EntryPrompt && area && area == _activeArea) {
        StartLeaveHide();
    }
}

void EventManager::StartLeaveHide() {
    CancelLeaveHide();
    _leaveHideCts.emplace(Lifetime());
    LeaveHideAsync(_activeArea, _leaveHideCts->Token()).Forget();
}

Task<> EventManager::LeaveHideAsync(Ref<EventArea> area, CancellationToken token) {
    // True means cancelled. The phase and the area are checked again after the wait, so a timer
    // from an earlier prompt cannot close a later one.
    if (!co_await SuppressCancellation(DelayUnscaled(entryLeaveHideDelay, token))) {
        if (_phase == EventPhase::EntryPrompt && _activeArea == area) {
            CloseEntryPrompt();
        }
    }
}

void EventManager::CancelLeaveHide() {
    if (_leaveHideCts) {
        _leaveHideCts->Cancel();
        _leaveHideCts.reset();
    }
}

void EventManager::OnFootModeChanged(bool onFoot) {
    if (onFoot) {
        if (_phase == EventPhase::EntryPrompt) {
            CloseEntryPrompt();
        }
        return;
    }
    // Back in the car: the prompt reopens if the car still stands in the remembered area.
    // Otherwise the area is forgotten, as the car may have been moved meanwhile.
    if (_phase != EventPhase::Idle || !_occupiedArea) {
        return;
    }
    const Ref<MainVehicleBehaviour> car =
        GameManager::Exists() ? GameManager::Instance()->SpawnedVehicle() : Ref<MainVehicleBehaviour>();
    if (car && _occupiedArea->ContainsPoint(car->GetTransform().Position())) {
        ShowEntryPrompt(_occupiedArea);
    } else {
        _occupiedArea = {};
    }
}

void EventManager::OnEntryStartPressed() {
    if (_phase != EventPhase::EntryPrompt) {
        return;
    }
    if (!IsDriverSeated()) {
        CloseEntryPrompt();
        return;
    }
    // Otherwise the leave timer could still close the prompt under the flow that starts here.
    CancelLeaveHide();
    (_activeType == EventType::WatchAndEarn ? WatchAndEarnFlow() : RunEventFlow()).Forget();
}

bool EventManager::OnEntryClosePressed() {
    if (_phase != EventPhase::EntryPrompt) {
        return false;
    }
    CloseEntryPrompt();
    return true;
}

void EventManager::CloseEntryPrompt() {
    HideEntryOverlay();
    ResetToIdle();
}

void EventManager::HideEntryOverlay() {
    if (const Ref<EventEntryOverlay> overlay = EntryOverlay(); overlay && overlay->ShowingOrShown()) {
        overlay->Hide(false);
    }
}

// `_activeType` keeps its value, since `SetIsolated(false)` sends it with `EventEnded`.
// `_occupiedArea` also stays: the car may still be there, and stepping out and back in can then
// prompt again.
void EventManager::ResetToIdle() {
    _phase = EventPhase::Idle;
    SetIsolated(false);
    _activeArea = {};
    _activeLevel.reset();
    _outcome.reset();
    _activeLevelNumber = 0;
    _poseCaptured = false;
    CancelLeaveHide();
}

// The run's clock

void EventManager::OnFrame() {
    if (_phase != EventPhase::Running || _activeType == EventType::WatchAndEarn) {
        return;
    }
    // Scaled time, so the clock slows and stops with the game. It is clamped before the HUD reads
    // it, so a loss on time shows 0.
    _timeRemaining -= Time::Delta();
    if (_timeRemaining <= 0.0f) {
        _timeRemaining = 0.0f;
    }
    if (const Ref<EventHudOverlay> hud = HudOverlay()) {
        hud->SetTimer(_timeRemaining);
    }
    if (_timeRemaining <= 0.0f && _outcome) {
        _outcome->Complete(false);
    }
}

void EventManager::OnFinishReached(LevelObject& /*piece*/) {
    // A level without checkpoints passes at once, as 0 >= 0.
    if (_phase == EventPhase::Running && _outcome && _checkpointsPassed >= _level->Checkpoints().size()) {
        _outcome->Complete(true);
    }
}

void EventManager::OnCheckpointReached(LevelObject& piece) {
    const std::vector<Ref<LevelObject>>& checkpoints = _level->Checkpoints();
    // With three rings and one passed, only `checkpoints[1]` counts; it is then hidden and the
    // count becomes 2. A ring skipped, or driven through twice, changes nothing.
    if (_phase != EventPhase::Running || _checkpointsPassed >= checkpoints.size() ||
        checkpoints[_checkpointsPassed].Get() != &piece) {
        return; // only the next ring of the course counts
    }
    ++_checkpointsPassed;
    ShowCheckpoint(checkpoints[_checkpointsPassed - 1], false);
    SFXManager::Play(CheckpointSfxName);
}

void EventManager::OnObstacleHit(LevelObject& /*piece*/) {
    // Only a jump challenge is lost by a hit; a time trial goes on.
    if (_phase == EventPhase::Running && _activeType == EventType::JumpChallenge && _outcome) {
        _outcome->Complete(false);
    }
}

// Views

Ref<EventEntryOverlay> EventManager::EntryOverlay() {
    return Resolve(_entryOverlay);
}

Ref<EventCountdownOverlay> EventManager::CountdownOverlay() {
    return Resolve(_countdownOverlay);
}

Ref<EventHudOverlay> EventManager::HudOverlay() {
    return Resolve(_hudOverlay);
}

Ref<EventFadeOverlay> EventManager::Fade() {
    return Resolve(_fadeOverlay);
}

// Without a fade overlay an empty task is returned in place of the fade.
Task<> EventManager::FadeToBlack(CancellationToken token) {
    const Ref<EventFadeOverlay> fade = Fade();
    return fade ? fade->ToBlackAsync(fadeDuration, token) : Task<>();
}

Task<> EventManager::FadeToClear(CancellationToken token) {
    const Ref<EventFadeOverlay> fade = Fade();
    return fade ? fade->ToClearAsync(fadeDuration, token) : Task<>();
}

} // namespace tolvane
