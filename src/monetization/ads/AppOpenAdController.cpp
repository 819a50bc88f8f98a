/*
 * Shows app-open ads on two paths that meet in ShowAsync. The cold start polls each frame for a
 * loaded ad, then awaits its show; a return from the background starts one without waiting, if the
 * absence was long enough. MayShow holds the conditions common to both, and _coldStartResolved
 * releases whoever sits in WaitForColdStartAsync.
 */
#include "monetization/ads/AppOpenAdController.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/AdKillSwitch.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdConfig.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"

namespace tolvane {
namespace {

IAdService* Ads() {
    return ServiceLocator::TryGetService<IAdService>();
}

bool IsAdReady() {
    return Ads() && Ads()->IsAppOpenReady();
}

} // namespace

void AppOpenAdController::OnCreate() {
    isDontDestroyOnLoad = true;
    SingletonComponent::OnCreate();
}

Task<> AppOpenAdController::ShowColdStartAsync(float fillWaitSeconds) {
    if (MayShow()) {
        // A negative wait counts as 0: an ad that is ready is still shown, but none is waited for.
        const double deadline = Time::Real() + std::max(0.0f, fillWaitSeconds);
        while (!IsAdReady() && Time::Real() < deadline) {
            co_await NextFrame();
        }
        if (IsAdReady()) {
            co_await ShowAsync("app_open_cold");
        }
    }
    // Set with or without an ad, as this is what ends the other wait before its deadline.
    _coldStartResolved = true;
}

Task<> AppOpenAdController::WaitForColdStartAsync() {
    const double deadline = Time::Real() + ColdStartMaxHoldSeconds;
    while (MediationAdConfig::AppOpenConfigured() && !_coldStartResolved && Time::Real() < deadline) {
        co_await NextFrame();
    }
}

void AppOpenAdController::SetBackgrounded(bool backgrounded) {
    // Pause and focus can both report the same trip. The stamp is present just while the game is
    // away, so the second report is dropped and can't restart the clock.
    if (backgrounded == _backgroundedAtRealtime.has_value()) {
        return;
    }
    if (backgrounded) {
        _backgroundedAtRealtime = Time::Real();
        return;
    }
    const double away = Time::Real() - *std::exchange(_backgroundedAtRealtime, std::nullopt);
    const auto* policy = ServiceLocator::TryGetService<IAdConfigProvider>();
    // Left at 100 s and back at 145 s gives 45 s away, which must reach the policy's minimum.
    // Without a provider the defaults of AdConfig decide.
    if (away >= (policy ? policy->Current() : AdConfig{}).AppOpenMinBackgroundSec()) {
        TryShow("app_open_warm");
    }
}

bool AppOpenAdController::MayShow() const {
    return MediationAdConfig::AppOpenConfigured() && !AdKillSwitch::IsEnabled() && !_showInFlight && Ads() &&
           !Ads()->IsShowingFullscreenAd();
}

void AppOpenAdController::TryShow(std::string placement) {
    const bool switchingScenes = CustomSceneManager::Exists() && CustomSceneManager::Instance()->IsLoading();
    const bool online = MultiplayerManager::Exists() && MultiplayerManager::Instance()->IsMultiplayerIntent();
    if (MayShow() && !switchingScenes && !online) {
        ShowAsync(std::move(placement)).Forget();
    }
}

Task<> AppOpenAdController::ShowAsync(std::string placement) {
    _showInFlight = true;
    try {
        co_await Ads()->ShowAppOpenAdAsync(placement);
    } catch (const std::exception& error) {
        Log::Error("[AppOpenAdController] The show failed: {}", error.what());
    }
    _showInFlight = false;
}

} // namespace tolvane
