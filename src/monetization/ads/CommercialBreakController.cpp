/*
 * Adds up unscaled seconds frame by frame and, when they reach the policy's interval, runs a
 * countdown followed by an interstitial. OnFrame and TriggerBreakNow both check _countdownActive
 * before RunBreakAsync, so breaks don't overlap and the clock stands still during one.
 */
#include "monetization/ads/CommercialBreakController.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/events/EventManager.h"
#include "monetization/ads/IAdGatingService.h"
#include "monetization/ads/IAdService.h"
#include "multiplayer/session/MultiplayerManager.h"

namespace tolvane {

void CommercialBreakController::TriggerBreakNow() {
    if (!_countdownActive) {
        RunBreakAsync().Forget();
    }
}

void CommercialBreakController::OnFrame() {
    const bool online = MultiplayerManager::Exists() && MultiplayerManager::Instance()->IsMultiplayerIntent();
    if (!_isActive || _countdownActive || EventManager::IsEventBlockingHud() || online) {
        return;
    }
    const auto* gating = ServiceLocator::TryGetService<IAdGatingService>();
    if (!gating || !ServiceLocator::TryGetService<IAdService>() || !gating->CommercialBreakEnabled()) {
        return;
    }
    _activeSeconds += Time::UnscaledDelta();
    const auto interval = static_cast<float>(gating->CommercialBreakIntervalSec());
    // An interval of 0 or less turns the timed breaks off, though the seconds still add up.
    if (interval <= 0.0f || _activeSeconds < interval) {
        return;
    }
    if (gating->CanShowCommercialBreak()) {
        RunBreakAsync().Forget();
    } else {
        // Asks again after 5 more counted seconds and not on each frame: an interval of 120 puts
        // the clock back to 115.
        _activeSeconds = std::max(0.0f, interval - RetryAfterRefusedSeconds);
    }
}

Task<> CommercialBreakController::RunBreakAsync() {
    _countdownActive = true;
    try {
        // Without a presenter the 3 seconds still pass, with nothing shown.
        co_await (_countdownPresenter ? _countdownPresenter(CountdownSeconds) : DelayUnscaled(CountdownSeconds));
        if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
            co_await ads->ShowInterstitialAdAsync("commercial_break", true);
        }
        // Skipped when something throws, so a broken-off break keeps its seconds.
        _activeSeconds = 0.0f;
    } catch (const OperationCancelled&) {
        // The scene went away under the countdown, and the break goes with it.
    } catch (const std::exception& error) {
        Log::Error("[CommercialBreakController] The break failed: {}", error.what());
    }
    _countdownActive = false;
}

} // namespace tolvane
