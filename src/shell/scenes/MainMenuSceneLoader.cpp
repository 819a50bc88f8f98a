/*
 * Brings up the garage behind the loading screen, then waits in turn for the garage, the bar and
 * the cold-start ad before it switches to the menu. A missing garage or menu is logged and its
 * steps are skipped, so the load still runs to its end and reports the opening. The reason for
 * that report lives outside the loader, because it is noted before the loader that reads it runs.
 */
#include "shell/scenes/MainMenuSceneLoader.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "garage/garage/GarageManager.h"
#include "garage/menu/MainMenuScreen.h"
#include "monetization/ads/AppOpenAdController.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

using AnalyticsEvents::GarageOpenReason;

GameStatic<GarageOpenReason> pendingOpenReason{GarageOpenReason::SessionStart};

} // namespace

Task<> MainMenuSceneLoader::LoadAsync(ProgressSink progress, CancellationToken token) {
    ReportProgress(progress, 0.0f);
    const Ref<GarageManager> garage = GarageManager::Instance();
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    const Ref<MainMenuScreen> menu = ui ? ui->GetScreen<MainMenuScreen>() : nullptr;
    if (!garage) {
        Log::Error("[MainMenuSceneLoader] No GarageManager found in the MainMenu scene.");
    } else if (menu) {
        // Bound before the wait, so the menu has its garage by the time it is opened.
        menu->Bind(garage);
    }
    ReportProgress(progress, 0.1f);
    if (garage) {
        co_await WithCancellation(garage->WaitUntilReadyAsync(), token);
    }

    ReportProgress(progress, 1.0f);
    co_await WaitForLoadingBarFilledAsync(token);
    if (const auto appOpenAds = AppOpenAdController::Instance()) {
        co_await WithCancellation(appOpenAds->WaitForColdStartAsync(), token);
    }
    if (menu) {
        ui->SwitchScreen(menu);
    } else {
        Log::Error("[MainMenuSceneLoader] No MainMenuScreen available to open.");
    }
    SaveManager::TellOfDamagedSave();
    ReportGarageOpened();
}

void MainMenuSceneLoader::NoteReopenFromPause() {
    pendingOpenReason = GarageOpenReason::Pause;
}

void MainMenuSceneLoader::ReportGarageOpened() {
    // Reading the reason also resets it, so a note from the pause screen counts for one report;
    // the next one says SessionStart again unless a new note is made.
    const GarageOpenReason reason = std::exchange(*pendingOpenReason, GarageOpenReason::SessionStart);
    ReportAnalytics(
        AnalyticsEvents::GarageOpened,
        {{AnalyticsEvents::Params::From, AnalyticsEventParameter::StringParam(GarageOpenReasonToken(reason))}});
}

} // namespace tolvane
