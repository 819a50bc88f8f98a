/*
 * Wraps the ad service, looked up anew at each call, for screens that carry on whether or not one
 * is registered.
 */
#include "monetization/ads/IAdService.h"

#include "engine/core/Log.h"
#include "foundation/scopes/ServiceLocator.h"

namespace tolvane {

Task<bool> WatchRewardedAdAsync(std::string placement) {
    try {
        if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
            // Passed as a copy, not moved, because the catch below still logs it.
            co_return co_await ads->ShowRewardedAdAsync(placement);
        }
    } catch (const std::exception& error) {
        Log::Error("[IAdService] The rewarded ad '{}' failed: {}", placement, error.what());
    }
    co_return false;
}

void SetBannerShown(BannerPlacement placement, bool shown) {
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        shown ? ads->ShowBanner(placement) : ads->HideBanner(placement);
    }
}

} // namespace tolvane
