/*
 * Readies the city in a fixed order: the session when online play is wanted, then the car, then
 * the loading bar, and the views last. Going online hands back a message if it fails; LoadAsync
 * stores it, starts the way back to the menu and returns without opening a view. Offline a failed
 * spawn is only logged, and loading goes on to the gameplay screen.
 */
#include "shell/scenes/GameSceneLoader.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/screens/GameplayScreen.h"
#include "gameplay/screens/RateUsPopup.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {
namespace {

// Online the session takes the bar to 0.2 and the spawn runs from there to 0.9; offline the spawn
// has the whole stretch from 0 to 0.9.
constexpr float SessionProgressEnd = 0.2f;
constexpr float SpawnProgressEnd = 0.9f;

Task<Ref<MainVehicleBehaviour>> SpawnCarAsync(ProgressSink progress, CancellationToken token) {
    const auto game = GameManager::Instance();
    if (!game) {
        Log::Error("[GameSceneLoader] No GameManager found in the Game scene.");
        co_return nullptr;
    }
    const Ref<MainVehicleBehaviour> car = co_await game->SpawnCurrentVehicleAsync(progress, token);
    if (!car) {
        Log::Error("[GameSceneLoader] Gameplay vehicle could not be spawned.");
    }
    co_return car;
}

/// The player's message when it failed.
Task<std::optional<std::string>> EnterOnlineAsync(Ref<MultiplayerManager> multiplayer, ProgressSink progress,
                                                  CancellationToken token) {
    // A session that already runs is kept. A failed start returns before any car is spawned, so
    // there is nothing to undo.
    if (!multiplayer->IsInSession()) {
        const MultiplayerManager::SessionStartOutcome outcome = co_await multiplayer->StartPendingSessionAsync(token);
        if (!outcome.success) {
            co_return outcome.errorMessage;
        }
    }
    ReportProgress(progress, SessionProgressEnd);

    const Ref<MainVehicleBehaviour> car =
        co_await SpawnCarAsync(RangedProgress(progress, SessionProgressEnd, SpawnProgressEnd), token);
    if (!car) {
        // The session is open by now, so it is left before the message goes back; otherwise the
        // player would return to the menu while still in it.
        multiplayer->NoteSessionEndReason("spawn_failed");
        co_await multiplayer->LeaveSessionAsync();
        co_return "Could not start the multiplayer session.";
    }
    multiplayer->SpawnLocalRigs(*car);
    co_return std::nullopt;
}

Task<> OpenViewsAsync(bool isMultiplayer, CancellationToken token) {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (const Ref<GameplayScreen> screen = ui ? ui->GetScreen<GameplayScreen>() : nullptr) {
        // The switch is awaited so that the overlay and the popup below come up after the screen.
        co_await WithCancellation(ui->SwitchScreenAsync(screen), token);
    } else {
        Log::Error("[GameSceneLoader] No GameplayScreen available to open.");
    }
    if (!ui) {
        co_return;
    }
    if (const auto milestones = ui->GetOverlayUI<DriveDistanceMilestoneOverlay>()) {
        milestones->Show(true);
    }
    if (const auto rating = isMultiplayer ? nullptr : ui->GetPopup<RateUsPopup>()) {
        rating->Show(false);
    }
}

} // namespace

Task<> GameSceneLoader::LoadAsync(ProgressSink progress, CancellationToken token) {
    ReportProgress(progress, 0.0f);
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    const bool isMultiplayer = multiplayer && multiplayer->IsMultiplayerIntent();
    if (!isMultiplayer) {
        co_await SpawnCarAsync(RangedProgress(progress, 0.0f, SpawnProgressEnd), token);
    } else if (const std::optional<std::string> failure = co_await EnterOnlineAsync(multiplayer, progress, token)) {
        multiplayer->SetPendingUiError(*failure);
        // Not awaited: this load is the last step of the switch that the call waits for, so each
        // would wait for the other.
        BounceBackToMenuAsync().Forget();
        co_return;
    }

    ReportProgress(progress, 1.0f);
    co_await WaitForLoadingBarFilledAsync(token);
    co_await OpenViewsAsync(isMultiplayer, token);
}

Task<> GameSceneLoader::BounceBackToMenuAsync() {
    // Exists is asked first on each poll, so Instance is used only once there is a manager.
    co_await WaitUntil([] { return CustomSceneManager::Exists() && !CustomSceneManager::Instance()->IsLoading(); });
    CustomSceneManager::Instance()->LoadMainMenuScene();
}

} // namespace tolvane
