/*
 * Chooses between the overlay's countdown and a plain wait in unscaled time, so a caller can await
 * either alike, even while game time stands still.
 */
#include "monetization/ads/CommercialBreakFlow.h"

#include "engine/async/Wait.h"
#include "monetization/ads/CommercialBreakCountdownOverlay.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {

Task<> CommercialBreakFlow::PlayCountdownAsync(int totalSeconds) {
    const Ref<CommercialBreakCountdownOverlay> overlay =
        GameUIManager::Exists() ? GameUIManager::Instance()->GetOverlayUI<CommercialBreakCountdownOverlay>() : nullptr;
    return overlay ? overlay->PlayAsync(totalSeconds) : DelayUnscaled(static_cast<float>(totalSeconds));
}

} // namespace tolvane
