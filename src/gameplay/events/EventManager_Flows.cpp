/*
 * Runs the event coroutines: a rewarded-ad payout, or a level run that fades to black, sets up the
 * course, counts down, waits for the outcome and shows the result. `RunEventFlow` and
 * `RetrySequence` both hand over to `LaunchAndRun`, which ends in `EndRun`; the result callbacks
 * then go through `TakeResult` to `RestoreSequence` or another try. `_phase` gates those
 * callbacks, `_openResult` holds a reward not yet taken, and `_outcome` carries win or loss to the
 * waiting coroutine. An error in a level flow goes to `AbortToFreeRoam`, which restores free roam
 * without waiting for fades.
 */
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventCountdownCameraDirector.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/events/EventHudOverlay.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/events/LevelData.h"
#include "gameplay/events/LevelRuntime.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/screens/GameplayScreen.h"
#include "gameplay/screens/LevelResultScreen.h"
#include "gameplay/screens/PauseMenuBase.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

constexpr float SettleSeconds = 0.5f; // unscaled, in black, for the camera and the car to come to rest

// Empty when there is no game manager, so callers must test the result before they use it.
Ref<MainVehicleBehaviour> SpawnedVehicle() {
    return GameManager::Exists() ? GameManager::Instance()->SpawnedVehicle() : Ref<MainVehicleBehaviour>();
}

void SetTrafficActive(bool active) {
    if (GameManager::Exists()) {
        GameManager::Instance()->SetTrafficActive(active);
    }
}

Ref<GameplayScreen> FindGameplayScreen() {
    return GameUIManager::Exists() ? GameUIManager::Instance()->GetScreen<GameplayScreen>() : Ref<GameplayScreen>();
}

} // namespace

// Watch and earn

Task<> EventManager::WatchAndEarnFlow() {
    // Both handlers below fall through to `ResetToIdle`, so the phase leaves Running whether the
    // ad pays, is skipped, fails or is cancelled.
    try {
        CancelActiveNitro(SpawnedVehicle().Get());
        HideEntryOverlay();
        _phase = EventPhase::Running;
        bool granted = false;
        // Without an ad service `granted` stays false, and the player gets the same toast as for
        // an ad that was not completed.
        if (auto* ads = ServiceLocator::GetService<MediationAdService>()) {
            granted = co_await WithCancellation(ads->ShowRewardedAdAsync(watchAndEarnPlacement, ""), Lifetime());
        }
        if (granted) {
            const int gold = Config()->watchAndEarnGold;
            SaveManager::AddGolds(gold);
            SaveManager::Save();
            RuntimeUI::ShowToast(fmt::format("+{} G", gold));
        } else {
            RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[EventManager] Watch & Earn error: {}", error.what());
    }
    ResetToIdle();
}

// A level run

Task<> EventManager::RunEventFlow() {
    // Checked before anything is changed, so a refused start has just the entry prompt to close
    // and needs no abort.
    const CancellationToken token = Lifetime();
    const Ref<MainVehicleBehaviour> vehicle = SpawnedVehicle();
    if (!vehicle || !_activeLevel || !_activeArea || !IsDriverSeated()) {
        Log::Error("[EventManager] Cannot start event: missing vehicle, level, area or seated driver.");
        CloseEntryPrompt();
        co_return;
    }
    try {
        CancelActiveNitro(vehicle.Get());
        HideEntryOverlay();
        SetIsolated(true);
        _phase = EventPhase::Starting;
        co_await FadeToBlack(token);

        // From here to the end of the fade the screen is black, which hides the traffic vanishing,
        // the pieces appearing and the car jumping to the start.
        SetTrafficActive(false);
        CloseMilestoneReward();
        EventArea::SetAllActive(false);
        // Must be read before `LaunchAndRun` moves the car: `PutVehicleBack` returns it to this
        // pose. A retry does not come through here, so after several tries the car still goes back
        // to where the first one began.
        _preEventPos = vehicle->GetTransform().Position();
        _preEventRot = vehicle->GetTransform().Rotation();
        _poseCaptured = true;
        _level->Spawn(_activeLevel.get(), _spawnRoot.Get());
        // Cancellation is not treated as an error: it ends the flow without a log line and without
        // `AbortToFreeRoam`.
        co_await LaunchAndRun(vehicle, token);
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[EventManager] Event flow error: {}", error.what());
        AbortToFreeRoam();
    }
}

/// The milestone reward gives way to the run. It is not claimed: it waits, with the km bar, for the run's end. The
/// speedometer that it hid is wanted during the run.
void EventManager::CloseMilestoneReward() {
    if (!GameUIManager::Exists()) {
        return;
    }
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    for (const Ref<OverlayBase>& overlay : ui->Overlays()) {
        if (auto* reward = dynamic_cast<MilestoneCompletedOverlay*>(overlay.Get())) {
            // Read before `ForceClose` changes the overlay's state. The `||` keeps an earlier true
            // when a later overlay in the loop was not showing.
            _milestoneRewardClosed = _milestoneRewardClosed || reward->ShowingOrShown();
            reward->ForceClose();
            if (const Ref<GameplayScreen> hud = FindGameplayScreen()) {
                hud->SetSpeedometerVisible(true);
            }
        }
    }
}

// One attempt, from placing the car to its result. It expects a black screen and a level already
// spawned, and it spawns nothing itself, so a retry reuses the pieces that stand there. The
// vehicle and token are taken by value because the coroutine outlives the call that started it.
Task<> EventManager::LaunchAndRun(Ref<MainVehicleBehaviour> vehicle, CancellationToken token) {
    Pose start;
    if (const Ref<LevelObject> marker = _level->StartMarker()) {
        start = marker->GetTransform().GetPose();
    } else {
        Log::Error("[EventManager] Level '{}' has no Start marker; placing the car at the layout origin.",
                   _activeLevel ? _activeLevel->name : std::string());
        start = _spawnRoot->GetTransform().GetPose();
    }
    PlaceVehicle(*vehicle, start.position, start.rotation);
    SetVehicleControl(*vehicle, false);

    // Set again for each attempt, so a retry gets the full limit. The HUD takes whole seconds and
    // the cast drops the fraction: 30.0 shows as 30, 30.9 would as well.
    _timeRemaining = _activeLevel ? _activeLevel->TimeLimitSeconds() : 0.0f;
    if (const Ref<EventHudOverlay> hud = HudOverlay()) {
        hud->Show(false, EventHudData{true, static_cast<std::int64_t>(_timeRemaining)});
    }
    co_await DelayUnscaled(SettleSeconds, token);

    const Ref<EventCountdownOverlay> countdown = CountdownOverlay();
    const Ref<EventCountdownCameraDirector> camera = countdownCamera;
    // The camera is begun just when there is also a countdown to drive it; the same flag decides
    // later whether it has to be ended.
    const bool cinematics = countdown && camera;
    if (cinematics) {
        camera->Begin(vehicle.Get());
    }
    bool live = false;
    // Starts the run proper, at most once. The countdown's go step calls it, and so does the line
    // after the countdown block; whichever comes second finds `live` set and returns, so the
    // outcome is not replaced in mid-run.
    const auto goLive = [this, &live, vehicle] {
        if (std::exchange(live, true)) {
            return;
        }
        // A fresh outcome must exist before the pieces are armed, since an armed piece can report
        // at once. On a retry it also replaces the one that the last attempt already settled.
        _outcome.emplace();
        ArmLevel(true);
        SetVehicleControl(*vehicle, true);
        _phase = EventPhase::Running;
        if (const Ref<EventHudOverlay> hud = HudOverlay()) {
            hud->SetTimer(_timeRemaining);
        }
    };

    co_await FadeToClear(token);
    // Keeps the countdown from starting behind a pause menu that was opened during the fade.
    co_await WaitWhilePauseMenuOpen(token);
    ReportLevelStarted();

    if (countdown) {
        const auto onStep = [camera](int number, float stepSeconds) {
            if (camera && camera->IsActive()) {
                camera->OnStep(number, stepSeconds);
            }
        };
        const auto onGo = [camera, goLive] {
            if (camera) {
                camera->OnGo();
            }
            goLive();
        };
        // The exception is held back so that the camera is ended on success, error and
        // cancellation alike; it is thrown again below for the caller's handlers to sort out.
        std::exception_ptr failure;
        try {
            co_await countdown->PlayAsync(countdownSeconds, token, onStep, onGo);
        } catch (...) {
            failure = std::current_exception();
        }
        if (cinematics && camera) { // gone with the city when the player went home during the countdown
            camera->End();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    // Starts the run when there is no countdown overlay, or when the countdown finished without
    // its go step. Otherwise it does nothing.
    goLive();

    // The coroutine sleeps here for the whole drive, until a win or a loss is set or the token is
    // cancelled.
    const bool win = co_await WithCancellation(_outcome->GetTask(), token);
    co_await EndRun(vehicle, win, token);
}

// Closes an attempt and opens the result screen, then returns. What follows is started by the
// player's answer in `OnResultResolved` or `OnResultRetryRequested`.
Task<> EventManager::EndRun(Ref<MainVehicleBehaviour> vehicle, bool win, CancellationToken token) {
    _phase = EventPhase::Result;
    _openResult.reset();
    // Disarmed before the first wait, so that the car rolling on into a finish or an obstacle
    // during the fade reports nothing more.
    ArmLevel(false);
    if (vehicle) {
        SetVehicleControl(*vehicle, false);
    }
    if (!_activeLevel) {
        Log::Error("[EventManager] EndRun with no active level; returning to free-roam.");
        AbortToFreeRoam();
        co_return;
    }
    const std::shared_ptr<const EventsConfig> config = Config();
    // With the default tuning, a level that pays 2000 has a bonus of 2000 / 4 = 500. A win gives
    // base 2000 and bonus 500, so 2500; a loss gives base 0 and bonus 500, so 500.
    const int reward = _activeLevel->WinRewardGold();
    const int bonus = config->BonusFor(reward);
    const int base = win ? reward : 0;
    const int multiplier = win ? config->winAdMultiplier : 1;
    ReportLevelCompleted(win, math::SaturatingAdd(base, bonus));
    // Stored before the fade, so that quitting before the result screen is answered still pays
    // through `OnQuit`. The ad multiplier is not included, as no ad has been watched yet.
    _openResult = OpenResult{win, math::SaturatingAdd(base, bonus)};

    co_await FadeToBlack(token);
    if (const Ref<EventHudOverlay> hud = HudOverlay()) {
        hud->Hide(false);
    }
    if (GameUIManager::Exists()) {
        GameUIManager::Instance()->SwitchScreen<LevelResultScreen>(
            true, LevelResultData{win, base, bonus, multiplier, ModeTitle(_activeType)});
    }
    co_await DelayUnscaled(SettleSeconds, token);
    co_await FadeToClear(token);
}

// `reward` is the caller's final sum, which may differ from the one in `_openResult`; that one is
// used when the player quits.
void EventManager::OnResultResolved(bool win, int reward) {
    if (_phase != EventPhase::Result) {
        return;
    }
    TakeResult(win, reward);
    RestoreSequence().Forget();
}

void EventManager::OnResultRetryRequested(int reward) {
    if (_phase != EventPhase::Result) {
        return;
    }
    // Passing false pays the reward but leaves the level number alone, so the same level is played
    // again.
    TakeResult(false, reward);
    RetrySequence().Forget();
}

// Pays a result that was still waiting for an answer. The values are passed by copy, so they
// survive `TakeResult` emptying `_openResult`.
void EventManager::OnQuit() {
    if (_phase == EventPhase::Result && _openResult) {
        TakeResult(_openResult->win, _openResult->reward);
    }
}

void EventManager::TakeResult(bool win, int reward) {
    // Emptying `_openResult` is what makes a result pay once: a quit after an answer, or a second
    // answer, finds nothing and returns before gold or level is touched.
    if (!std::exchange(_openResult, std::nullopt)) {
        return;
    }
    if (reward > 0) {
        SaveManager::AddGolds(reward);
        SaveManager::Save();
    }
    if (win) {
        AdvanceLevel(_activeType);
    }
}

// The way back to free roam after an answered result. `EndRun` has already disarmed the pieces, so
// they can go straight back to their pools.
Task<> EventManager::RestoreSequence() {
    const CancellationToken token = Lifetime();
    try {
        co_await FadeToBlack(token);
        // These steps undo the run's setup while the screen is black; the settle time after them
        // lets the car and camera come to rest before the picture returns.
        ReturnToGameplayScreen();
        _level->Despawn();
        PutVehicleBack();
        SetTrafficActive(true);
        EventArea::SetAllActive(true);
        SetIsolated(false);
        co_await DelayUnscaled(SettleSeconds, token);
        co_await FadeToClear(token);
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[EventManager] Restore error: {}", error.what());
        AbortToFreeRoam();
    }
    ResetToIdle();
}

// Goes round again without despawning the level, opening the traffic or moving the car back, as
// `LaunchAndRun` places the car at the start marker anyway.
Task<> EventManager::RetrySequence() {
    const CancellationToken token = Lifetime();
    const Ref<MainVehicleBehaviour> vehicle = SpawnedVehicle();
    if (!vehicle || !_activeLevel) {
        Log::Error("[EventManager] Retry with no vehicle or active level; returning to free-roam.");
        AbortToFreeRoam();
        co_return;
    }
    try {
        CancelActiveNitro(vehicle.Get());
        _phase = EventPhase::Starting;
        co_await FadeToBlack(token);
        ReturnToGameplayScreen();
        co_await LaunchAndRun(vehicle, token);
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[EventManager] Retry error: {}", error.what());
        AbortToFreeRoam();
    }
}

void EventManager::ReturnToGameplayScreen() {
    if (!GameUIManager::Exists()) {
        return;
    }
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    const Ref<GameplayScreen> hud = ui->GetScreen<GameplayScreen>();
    // Skips the switch when the gameplay screen is already the active one.
    if (hud && ui->ActiveScreen().screen != Ref<ScreenBase>(hud)) {
        ui->SwitchScreen(hud, true);
    }
}

/// Back where the run began, a little above it, with the controls on. The km bar and a milestone reward that the run
/// set aside come back with it.
void EventManager::PutVehicleBack() {
    // Without a captured pose the car stays where it is and its controls are not touched.
    if (const Ref<MainVehicleBehaviour> vehicle = SpawnedVehicle(); vehicle && _poseCaptured) {
        PlaceVehicle(*vehicle, _preEventPos, _preEventRot, respawnLiftHeight);
        SetVehicleControl(*vehicle, true);
    }
    // The flag is cleared as it is read, so the bar is brought back once for each reward that was
    // set aside, and not on a later restore.
    if (std::exchange(_milestoneRewardClosed, false) && GameUIManager::Exists()) {
        const Ref<GameUIManager> ui = GameUIManager::Instance();
        for (const Ref<OverlayBase>& overlay : ui->Overlays()) {
            if (dynamic_cast<DriveDistanceMilestoneOverlay*>(overlay.Get()) && !overlay->ShowingOrShown()) {
                overlay->Show(false);
            }
        }
    }
}

// The emergency way out: the same world state as `RestoreSequence`, but without a wait, so it can
// be called from an exception handler and when parts of the run were never set up.
void EventManager::AbortToFreeRoam() {
    if (countdownCamera) {
        countdownCamera->End();
    }
    // Has to come before `Despawn`, which empties the lists that `ArmLevel` walks to unsubscribe
    // and to show the checkpoints again.
    ArmLevel(false);
    _level->Despawn();
    // Whatever the run had up goes, so that no button is left that answers to nobody.
    for (const Ref<OverlayBase>& overlay :
         {Ref<OverlayBase>(HudOverlay()), Ref<OverlayBase>(CountdownOverlay()), Ref<OverlayBase>(EntryOverlay())}) {
        if (overlay && overlay->ShowingOrShown()) {
            overlay->Hide(true);
        }
    }
    // Another active screen, such as a pause menu, is left as it is.
    if (GameUIManager::Exists() &&
        dynamic_cast<LevelResultScreen*>(GameUIManager::Instance()->ActiveScreen().screen.Get())) {
        ReturnToGameplayScreen();
    }
    PutVehicleBack();
    SetTrafficActive(true);
    EventArea::SetAllActive(true);
    SetIsolated(false);
    // Not awaited: the state is already back, and the fade merely uncovers it.
    if (const Ref<EventFadeOverlay> fade = Fade()) {
        fade->ToClearAsync(0.2f).Forget();
    }
    ResetToIdle();
}

// Subscribes or unsubscribes the reporting pieces, one handler for each role. The pieces are
// pooled and outlive a run, so a subscription left behind would still be there when the piece is
// used again.
void EventManager::ArmLevel(bool arm) {
    using Handler = void (EventManager::*)(LevelObject&);
    const std::pair<const std::vector<Ref<LevelObject>>*, Handler> kinds[] = {
        {&_level->Finishes(), &EventManager::OnFinishReached},
        {&_level->Obstacles(), &EventManager::OnObstacleHit},
        {&_level->Checkpoints(), &EventManager::OnCheckpointReached},
    };
    for (const auto& [pieces, handler] : kinds) {
        for (const Ref<LevelObject>& piece : *pieces) {
            if (!piece) {
                continue;
            }
            // Removed even when arming, so that arming twice, as a retry may, cannot leave two
            // subscriptions and count one hit double.
            piece->VehicleEntered.Remove(this);
            if (arm) {
                piece->VehicleEntered.Add(this, handler);
                piece->Arm();
            } else {
                piece->Disarm();
            }
        }
    }
    // Every launch starts the course afresh, with all its rings up; a level given back leaves them up for the next.
    if (arm) {
        _checkpointsPassed = 0;
    }
    for (const Ref<LevelObject>& checkpoint : _level->Checkpoints()) {
        ShowCheckpoint(checkpoint, true);
    }
}

// Switches the renderers rather than the object, so a passed checkpoint disappears from view while
// its collider and component stay active.
void EventManager::ShowCheckpoint(const Ref<LevelObject>& checkpoint, bool shown) {
    if (checkpoint) {
        for (MeshRenderer* renderer : checkpoint->Object().GetComponentsInChildren<MeshRenderer>()) {
            renderer->SetEnabled(shown);
        }
    }
}

// The car

void EventManager::PlaceVehicle(MainVehicleBehaviour& vehicle, const Vec3& position, const Quat& rotation, float lift) {
    // On clear ground near there, at rest; other players snap the car to its new place rather than watching it glide.
    VehicleSetDown::Place(vehicle, {position, rotation}, lift);
}

// Giving control also takes the car back from an external controller; taking control away leaves
// that flag as it was.
void EventManager::SetVehicleControl(MainVehicleBehaviour& vehicle, bool canControl) {
    if (const Ref<Vexo_CarControllerV4> controller = vehicle.vehicleController) {
        controller->canControl = canControl;
        if (canControl) {
            controller->externalController = false;
        }
    }
}

// Accepts null, so callers can pass the spawned vehicle without testing it first.
void EventManager::CancelActiveNitro(const MainVehicleBehaviour* vehicle) {
    if (vehicle && vehicle->nitroBehaviour) {
        vehicle->nitroBehaviour->Cancel();
    }
}

// The pause menu

bool EventManager::IsPauseMenuOpen() {
    if (!GameUIManager::Exists()) {
        return false;
    }
    const ScreenBase* screen = GameUIManager::Instance()->ActiveScreen().screen.Get();
    // A null screen casts to null, so no active screen counts as no pause menu.
    return dynamic_cast<const PauseMenuBase*>(screen) != nullptr;
}

Task<> EventManager::WaitWhilePauseMenuOpen(CancellationToken token) {
    // Polls once a frame; when no menu is open it returns without waiting a frame.
    while (IsPauseMenuOpen()) {
        co_await NextFrame(token);
    }
}

// Analytics

std::string_view EventManager::LevelTypeToken(EventType type) {
    // Every type other than `JumpChallenge` is reported as a time trial.
    return type == EventType::JumpChallenge ? "jump" : "time_trial";
}

void EventManager::ReportLevelStarted() const {
    using namespace AnalyticsEvents;
    ReportAnalytics(LevelStarted,
                    {{Params::LevelType, AnalyticsEventParameter::StringParam(LevelTypeToken(_activeType))},
                     {Params::LevelIndex, AnalyticsEventParameter::LongParam(_activeLevelNumber)}});
}

// `rewardGold` is base plus bonus before any ad multiplier, so a win that is later multiplied is
// still reported with the smaller sum.
void EventManager::ReportLevelCompleted(bool win, int rewardGold) const {
    using namespace AnalyticsEvents;
    ReportAnalytics(LevelCompleted,
                    {{Params::LevelType, AnalyticsEventParameter::StringParam(LevelTypeToken(_activeType))},
                     {Params::LevelIndex, AnalyticsEventParameter::LongParam(_activeLevelNumber)},
                     {Params::Result, AnalyticsEventParameter::StringParam(win ? "win" : "fail")},
                     {Params::RewardGold, AnalyticsEventParameter::LongParam(rewardGold)}});
}

} // namespace tolvane
