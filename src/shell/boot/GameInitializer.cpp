/*
 * Takes the game from launch to the main menu: the country and connection gates, the services
 * alongside the loading stages, the shader warm-up, and last the menu scene together with the
 * cold-start ad. Callers of InitializeAsync share one boot state, so the bootstrap is run by the
 * first, awaited by those that come meanwhile and skipped by later ones.
 */
#include "shell/boot/GameInitializer.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "monetization/ads/AppOpenAdController.h"
#include "shell/boot/Bootstrap.h"
#include "shell/boot/CountryRestrictionGate.h"
#include "shell/boot/InternetRequiredGate.h"
#include "shell/loading/LoadingScreen.h"
#include "shell/loading/ShaderWarmup.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/settings/SettingsApplier.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

constexpr float ColdStartFillWaitSeconds = 15.0f;

enum class BootState { Idle, Initializing, Initialized };

GameStatic<BootState> bootState;

void Describe(const Ref<LoadingScreen>& screen, std::string_view text) {
    if (screen) {
        screen->SetDescription(text);
    }
}

Task<> WarmUpShadersAsync(Ref<LoadingScreen> screen, CancellationToken token) {
    Describe(screen, "Optimizing graphics...");
    const RangedProgress progress(screen ? screen->Progress() : ProgressSink(),
                                  GameInitializer::InitializationProgressEnd, GameInitializer::ShaderWarmupProgressEnd);
    // This function returns the task without awaiting it, so the callback needs its own reference
    // to the screen; one to the parameter would dangle.
    const auto showCounts = [screen](int completed, int total) {
        Describe(screen, fmt::format("Optimizing graphics... ({}, {})", completed, total));
    };
    return ShaderWarmup::WarmUpAsync(progress, showCounts, std::move(token));
}

Task<> LoadMainMenuSceneAsync() {
    if (const auto scenes = CustomSceneManager::Instance()) {
        return scenes->LoadSceneAsync(SceneType::MainMenu, "Loading menu...", GameInitializer::ShaderWarmupProgressEnd);
    }
    Log::Error("[GameInitializer] No SceneManager in the scene; cannot load the main menu.");
    return {};
}

Task<> LoadMenuAndColdStartAdAsync() {
    const auto appOpenAds = AppOpenAdController::Instance();
    // The menu loads while the ad is still being waited for, but the boot ends only when both are
    // done.
    return WhenAll(
        {appOpenAds ? appOpenAds->ShowColdStartAsync(ColdStartFillWaitSeconds) : Task<>(), LoadMainMenuSceneAsync()});
}

} // namespace

bool GameInitializer::Initialized() {
    return *bootState == BootState::Initialized;
}

bool GameInitializer::Initializing() {
    return *bootState == BootState::Initializing;
}

Task<> GameInitializer::InitializeAsync(ProgressSink progress) {
    Log::SetEnabled(false);
    ReportProgress(progress, 0.0f);
    if (!Initialized()) {
        SettingsApplier::ApplySettings();
    }
    // Nothing is awaited between this check and the change to Initializing, so another coroutine
    // on the same thread can't start a second bootstrap.
    if (Initializing()) {
        co_await WaitUntil(Initialized);
    } else if (!Initialized()) {
        bootState = BootState::Initializing;
        try {
            co_await RunBootstrapAsync(progress);
        } catch (const std::exception& error) {
            Log::Error("[GameInitializer] Bootstrap threw; continuing to the menu in a degraded state. {}",
                       error.what());
        }
        // Set after a failure too, since callers waiting above would otherwise never go on.
        bootState = BootState::Initialized;
    }
    ReportProgress(progress, 1.0f);
}

void GameInitializer::OnCreate() {
    const bool isDuplicate = Exists();
    SingletonComponent::OnCreate();
    if (!isDuplicate) {
        const auto ui = GameUIManager::Instance();
        // The screen is optional. Without one, the descriptions and the boot stages are skipped,
        // and the warm-up reports to an empty sink.
        BootAsync(ui ? ui->GetScreen<LoadingScreen>() : nullptr).Forget();
    }
}

Task<> GameInitializer::BootAsync(Ref<LoadingScreen> loadingScreen) {
    const CancellationToken token = Lifetime();

    if (const std::string country = CountryRestrictionGate::ResolveCountryCode();
        CountryRestrictionGate::IsRestricted(country)) {
        Describe(loadingScreen, CountryRestrictionGate::BlockedLoadingDescription);
        co_await CountryRestrictionGate::ShowBlockedPopupAndHaltAsync(country);
        // Reached only when the popup couldn't be shown. The game is about to quit, so nothing
        // further may start.
        co_return;
    }
    // This only sets the text; the waiting itself is left to EnforceAtBootAsync.
    if (!InternetRequiredGate::IsOnline() && !InternetRequiredGate::ResolveConfig().offlinePlayAllowed) {
        Describe(loadingScreen, InternetRequiredGate::WaitingForConnectionDescription);
    }
    co_await InternetRequiredGate::EnforceAtBootAsync(token);

    // Called without a progress sink, because the boot stages move the bar over the same range.
    const Task<> services = InitializeAsync();
    const Task<> stages =
        loadingScreen ? loadingScreen->PlayBootStagesAsync(0.0f, InitializationProgressEnd, BootStageMinSeconds, token)
                      : Task<>();
    // The slower of the two sets the pace: quick services still wait for the stages to play out.
    // The warm-up then carries the bar on from InitializationProgressEnd.
    co_await WhenAll({services, stages});
    co_await WarmUpShadersAsync(loadingScreen, token);
    co_await LoadMenuAndColdStartAdAsync();
}

} // namespace tolvane
