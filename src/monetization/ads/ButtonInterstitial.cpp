/*
 * Starts an interstitial for a button if the gating service agrees; when either service is absent
 * the tap simply goes by without an ad.
 */
#include "monetization/ads/ButtonInterstitial.h"

#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/IAdGatingService.h"
#include "monetization/ads/IAdService.h"

namespace tolvane::ButtonInterstitial {

void TryShow(std::string_view buttonId, std::string_view placement) {
    const auto* gating = ServiceLocator::TryGetService<IAdGatingService>();
    auto* ads = ServiceLocator::TryGetService<IAdService>();
    if (gating && ads && gating->IsButtonInterAllowed(buttonId)) {
        ads->ShowInterstitialAdAsync(std::string(placement)).Forget();
    }
}

void TryShow(std::string_view buttonId) {
    // "shop" gives "btn_shop". The temporary string lasts until the call returns, and the callee
    // copies it.
    TryShow(buttonId, "btn_" + std::string(buttonId));
}

} // namespace tolvane::ButtonInterstitial
