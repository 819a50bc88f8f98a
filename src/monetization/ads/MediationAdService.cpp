/*
 * Runs the full-screen handlers and the banner controller on top of one start of the ad network.
 * Initialize starts the network, and OnSdkInitialized then sets up the handlers, the banners and
 * the watch on the screen size. Interstitial and app open shows ask the gating first and tell it
 * afterwards, while rewarded ones go straight to their handler. Rewarded and interstitial shows
 * also pass through ShowCountedAsync, whose counter stands behind IsShowingFullscreenAd.
 */
#include "monetization/ads/MediationAdService.h"

#include "engine/async/Wait.h"
#include "engine/core/Provider.h"
#include "engine/render/Screen.h"
#include "foundation/helpers/OtherExtensions.h"
#include "monetization/ads/AdKillSwitch.h"
#include "monetization/ads/IAdGatingService.h"
#include "monetization/ads/MediationAdConfig.h"
#include "multiplayer/session/MultiplayerManager.h"

namespace tolvane {

MediationAdService::MediationAdService(const IAdConfigProvider& configProvider, IAdGatingService* gatingService)
    : _rewardedAdHandler(MediationAdConfig::RewardedAdUnitId, _logger),
      _interstitialAdHandler(MediationAdConfig::InterstitialAdUnitId, _logger),
      _appOpenAdHandler(MediationAdConfig::AppOpenAdUnitId, _logger),
      _bannerController(configProvider),
      _gatingService(gatingService) {
    for (AdHandler* handler : Handlers()) {
        // The reference wrapper makes the handler raise the service's own event. A copy would miss
        // the listeners that are added later.
        handler->OnAdShownEvent.Add(std::cref(OnAdShown));
    }
    _rewardedAdHandler.OnAdRevenuePaidEvent.Add(std::cref(OnAdRevenuePaid));
    _appOpenAdHandler.OnAdRevenuePaidEvent.Add(std::cref(OnAdRevenuePaid));
    AdKillSwitch::Changed.Add(this, &MediationAdService::ApplyAdKillSwitch);
}

MediationAdService::~MediationAdService() {
    Dispose();
}

void MediationAdService::Dispose() {
    // FollowScreenAsync and MarkFullscreenShowEnd wait on this token and use members afterwards,
    // so their waits must end before the service is gone. The destructor calls Dispose again after
    // an explicit call, so each step here has to bear a second run.
    _lifetime.Cancel();
    AdKillSwitch::Changed.Remove(this);
    _bannerController.DestroyAll();
    if (AdNetwork* network = Provider<AdNetwork>::Find()) {
        network->Started.Remove(this);
    }
}

std::array<AdHandler*, 3> MediationAdService::Handlers() {
    return {&_rewardedAdHandler, &_interstitialAdHandler, &_appOpenAdHandler};
}

void MediationAdService::Initialize(bool) {
    using namespace MediationAdConfig;
    AdNetwork& network = Provider<AdNetwork>::Get();
    // After a successful start the first test turns a repeated call away; while a start is under
    // way, the exchange does.
    if (_isInitialized || std::exchange(_isInitializing, true)) {
        return;
    }
    std::vector units{RewardedAdUnitId, InterstitialAdUnitId, BannerAdUnitId, MrecAdUnitId};
    if (AppOpenConfigured()) {
        units.push_back(AppOpenAdUnitId);
    }
    network.SetVerboseLogging(InfoLogger::IsDevelopmentBuild && _logger.EnableLog());
    // Subscribed before Start, so that an answer given at once is not missed.
    network.Started.Add(this, &MediationAdService::OnSdkInitialized);
    network.Start(units);
    network.SetExtraParameter("post_start", "true");
}

void MediationAdService::OnSdkInitialized(bool success) {
    Provider<AdNetwork>::Get().Started.Remove(this);
    _isInitialized = success;
    if (success) {
        for (AdHandler* handler : Handlers()) {
            handler->Initialize();
        }
        _bannerController.Initialize();
        FollowScreenAsync().Forget();
        // The constructor subscribes to changes only, so a switch that was already on before the
        // start is applied to the handlers and banners here.
        ApplyAdKillSwitch(AdKillSwitch::IsEnabled());
        // Listeners run after all parts are set up. IsInitialized already answers true to them,
        // and IsInitializing still does too.
        OtherExtensions::InvokeSafe(OnInitialized);
    }
    _isInitializing = false;
}

void MediationAdService::ApplyAdKillSwitch(bool adsDisabled) {
    _bannerController.SetSuppressed(adsDisabled);
    for (AdHandler* handler : Handlers()) {
        handler->SetLoadingSuspended(adsDisabled);
    }
}

Task<bool> MediationAdService::ShowRewardedAdAsync(std::string placement, std::string parameter) {
    _rewardedAdHandler.SetRewardParameter(parameter);
    return ShowCountedAsync(_rewardedAdHandler, std::move(placement));
}

Task<bool> MediationAdService::ShowInterstitialAdAsync(std::string placement, bool forceShow) {
    if (!forceShow && _gatingService && !_gatingService->CanShowInterstitial()) {
        co_return false;
    }
    const bool shown = co_await ShowCountedAsync(_interstitialAdHandler, placement);
    if (shown && _gatingService) {
        _gatingService->NoteInterstitialShown();
    }
    co_return shown;
}

Task<bool> MediationAdService::ShowAppOpenAdAsync(std::string placement, bool forceShow) {
    if (!MediationAdConfig::AppOpenConfigured() ||
        (!forceShow && _gatingService && !_gatingService->CanShowAppOpen())) {
        co_return false;
    }
    // Bypasses ShowCountedAsync, so neither the counter nor the multiplayer session hears of it.
    // Afterwards it arms the shared cool-down without noting an interstitial.
    const bool shown = co_await _appOpenAdHandler.ShowAdAsync(placement);
    if (shown && _gatingService) {
        _gatingService->ArmSharedCooldown();
    }
    co_return shown;
}

bool MediationAdService::IsInterstitialReady() const {
    return !AdKillSwitch::IsEnabled() && _interstitialAdHandler.IsAdReady();
}

bool MediationAdService::IsAppOpenReady() const {
    return !AdKillSwitch::IsEnabled() && MediationAdConfig::AppOpenConfigured() && _appOpenAdHandler.IsAdReady();
}

Task<bool> MediationAdService::ShowCountedAsync(AdHandler& handler, std::string placement) {
    MarkFullscreenShowStart();
    const bool success = co_await handler.ShowAdAsync(placement);
    // Not awaited, so the caller has its result at once while the count falls a second later. If
    // one show ends at 10.0 s and the next starts at 10.5 s, the count goes from 1 to 2, then back
    // to 1 at 11.0 s, and IsShowingFullscreenAd stays true in between.
    MarkFullscreenShowEnd().Forget();
    co_return success;
}

void MediationAdService::MarkFullscreenShowStart() {
    ++_fullscreenActiveCount;
    // Told at each start, even when the count was already above zero, and not just at the first.
    if (MultiplayerManager::Exists()) {
        MultiplayerManager::Instance()->OnFullscreenAdStarted();
    }
}

Task<> MediationAdService::MarkFullscreenShowEnd() {
    co_await DelayUnscaled(FullscreenGraceSeconds, _lifetime.Token());
    _fullscreenActiveCount = std::max(0, _fullscreenActiveCount - 1);
    if (MultiplayerManager::Exists()) {
        MultiplayerManager::Instance()->OnFullscreenAdEnded();
    }
}

Task<> MediationAdService::FollowScreenAsync() {
    // The loop has no exit of its own and runs until _lifetime is cancelled. The size is read
    // again after each move, so the next wait compares with the latest one.
    for (IVec2 size = Screen::Size();; size = Screen::Size()) {
        co_await WaitUntil([&size] { return Screen::Size() != size; }, _lifetime.Token());
        _bannerController.FollowScreen();
    }
}

void MediationAdService::SetUserId(std::string_view userId) {
    try {
        // An empty id is not passed on, so it does not replace one that was set before.
        if (!userId.empty()) {
            Provider<AdNetwork>::Get().SetUserId(userId);
        }
    } catch (const std::exception& error) {
        Log::Error("[MediationAdService] The ad network refused the user id: {}", error.what());
    }
}

} // namespace tolvane
