/*
 * Runs the load and show cycle of one ad unit. LoadAd hands over to the subclass, whose callbacks
 * report success or lead to another load after a growing delay. ShowAdAsync opens a pending task
 * and blocks the screen; the ad's end, a failure or the watchdog leads to CompleteAd, which undoes
 * both.
 */
#include "monetization/ads/AdHandler.h"

#include "engine/async/Wait.h"
#include "foundation/helpers/OtherExtensions.h"
#include "foundation/logging/InfoLogger.h"
#include "monetization/ads/AdKillSwitch.h"
#include "ui/runtime/RuntimeUI.h"

namespace tolvane {

AdHandler::AdHandler(std::string adUnitId, InfoLogger& logger) : AdUnitId(std::move(adUnitId)), _logger(logger) {}

AdHandler::~AdHandler() {
    // The retry and watchdog coroutines use members after their delays, so their waits are
    // cancelled before the members go.
    _lifetime.Cancel();
}

void AdHandler::Initialize() {
    // Not possible in the constructor, where typeid would still name this base class.
    _handlerName = TypeName(typeid(*this));
    OnInitialize();
}

void AdHandler::LoadAd() {
    if (!_loadingSuspended && !AdKillSwitch::IsEnabled()) {
        OnLoadAd();
    }
}

void AdHandler::SetLoadingSuspended(bool suspended) {
    // Only the change from suspended to running loads; repeating the current state does nothing.
    if (std::exchange(_loadingSuspended, suspended) != suspended && !suspended) {
        RetryAttempt = 0;
        LoadAd();
    }
}

Task<bool> AdHandler::ShowAdAsync(const std::string& placement) {
    if (_pendingShow) {
        return Task<bool>::FromResult(false);
    }
    // The task is taken before OnShowAd, which may complete the show at once and empty
    // _pendingShow.
    const Task<bool> show = _pendingShow.emplace().GetTask();
    try {
        RuntimeUI::BlockScreen();
        ++_screenBlockCount;
        WatchdogAsync(_watchdog.Renew(_lifetime.Token())).Forget();
        OnShowAd(placement);
    } catch (const std::exception& error) {
        _logger.Log("{}: the show could not start: {}", _handlerName, error.what());
        CompleteAd(false);
    }
    return show;
}

Task<> AdHandler::WatchdogAsync(CancellationToken token) {
    co_await DelayUnscaled(ShowWatchdogSeconds, token);
    _logger.Log("{}: the show never ended.", _handlerName);
    CompleteAd(false);
    LoadAd();
}

void AdHandler::CompleteAd(bool success) {
    ReleaseScreenBlock();
    _watchdog.Cancel();
    // The source leaves the member before it completes, so code that resumes here can start a new
    // show, and a late second call finds nothing.
    if (const auto show = std::exchange(_pendingShow, std::nullopt)) {
        show->Complete(success);
    }
}

void AdHandler::ReleaseScreenBlock() {
    if (_screenBlockCount > 0) {
        --_screenBlockCount;
        RuntimeUI::UnblockScreen();
    }
}

float AdHandler::RetryDelay() const {
    // Doubles up to 64 seconds. RetryAsync raises the count first, so the first retry waits 2 s,
    // the third 8 s, and the sixth and later ones 64 s.
    return static_cast<float>(1 << std::min(MaxRetryAttempts, RetryAttempt));
}

void AdHandler::ReloadAd() {
    RetryAsync().Forget();
}

Task<> AdHandler::RetryAsync() {
    IsLoading = false;
    ++RetryAttempt;
    co_await DelayUnscaled(RetryDelay(), _lifetime.Token());
    LoadAd();
}

void AdHandler::OnAdHidden(const AdInfo& adInfo, bool success) {
    if (RaiseShownOnHidden()) {
        OtherExtensions::InvokeSafe(OnAdShownEvent, adInfo);
    }
    LoadAd();
    CompleteAd(success);
}

void AdHandler::OnAdRevenuePaid(const AdInfo& adInfo) {
    OtherExtensions::InvokeSafe(OnAdRevenuePaidEvent, adInfo);
}

void AdHandler::OnAdLoaded(const AdInfo&) {
    IsLoading = false;
    RetryAttempt = 0;
}

void AdHandler::OnAdLoadFailed(const ErrorInfo& errorInfo) {
    _logger.Log("{}: the load failed: {}", _handlerName, errorInfo.ToString());
    ReloadAd();
}

void AdHandler::OnAdDisplayFailed(const ErrorInfo& errorInfo, const AdInfo&) {
    _logger.Log("{}: the display failed: {}", _handlerName, errorInfo.ToString());
    ReloadAd();
    CompleteAd(false);
}

} // namespace tolvane
