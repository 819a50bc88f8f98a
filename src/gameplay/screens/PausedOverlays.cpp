/*
 * Walks the manager's overlays, hides the ones on screen according to their type, and keeps
 * references to those that may return. The list outlives a single call: it grows over repeated
 * calls until a restore or a forget empties it.
 */
#include "gameplay/screens/PausedOverlays.h"

#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "monetization/ads/CommercialBreakCountdownOverlay.h"
#include "ui/navigation/GameUIManager.h"

#include <algorithm>
#include <typeinfo>

namespace tolvane {
namespace {

template <class T>
bool IsExactly(const OverlayBase& overlay) {
    // Compares the dynamic type, so a class derived from `T` doesn't match and gets the general
    // treatment.
    return typeid(overlay) == typeid(T);
}

} // namespace

void PausedOverlays::SetAside() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return;
    }
    const auto remember = [this](OverlayBase& overlay) {
        // Keeps an overlay from being listed, and so shown, twice when the menu opens again after
        // settings.
        if (std::ranges::find(_overlays, Ref<OverlayBase>(&overlay)) == _overlays.end()) {
            _overlays.emplace_back(&overlay);
        }
    };
    for (const Ref<OverlayBase>& entry : ui->Overlays()) {
        OverlayBase* const overlay = entry.Get();
        if (!overlay || !overlay->ShowingOrShown()) {
            continue;
        }
        if (IsExactly<CommercialBreakCountdownOverlay>(*overlay)) {
            continue; // its countdown runs on through the pause
        }
        if (IsExactly<MilestoneCompletedOverlay>(*overlay)) {
            // The exact type check above is what makes this static cast valid.
            static_cast<MilestoneCompletedOverlay*>(overlay)->ForceClose();
            remember(*overlay);
        } else if (IsExactly<ClaimGoldMultiplierWithAdsOverlay>(*overlay)) {
            overlay->Hide(true); // the offer is lost
        } else {
            overlay->Hide(true);
            remember(*overlay);
        }
    }
}

void PausedOverlays::Restore() {
    for (const Ref<OverlayBase>& overlay : _overlays) {
        // Asked at resume time, not when hidden, so an overlay can decline by then.
        if (overlay && overlay->ShouldRestoreAfterSuppression()) {
            overlay->Show(true, overlay->LastShownData());
        }
    }
    _overlays.clear();
}

} // namespace tolvane
