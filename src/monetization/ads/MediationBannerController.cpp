/*
 * Maps placements onto at most two network views, one for each ad unit, and remembers in _views
 * which placement each was last shown for. ShowBanner creates or moves a view, HideBanner keeps
 * its entry for reuse, and DestroyBanner drops it. Suppression turns the views into a list of
 * pending placements, which is played back through ShowBanner when it ends.
 */
#include "monetization/ads/MediationBannerController.h"

#include "engine/core/Provider.h"
#include "engine/render/Screen.h"
#include "monetization/ads/AdImpressions.h"
#include "monetization/ads/BannerPlacementTable.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/MediationAdConfig.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "services/ads/AdNetwork.h"

namespace tolvane {
namespace {

AdNetwork& Network() {
    return Provider<AdNetwork>::Get();
}

// All placements that are not rectangles share the banner unit, and so share one view.
const std::string& UnitOf(const BannerPlacementInfo& info) {
    return info.Format == BannerFormat::Mrec ? MediationAdConfig::MrecAdUnitId : MediationAdConfig::BannerAdUnitId;
}

/// Where an anchor lies between the top left (0, 0) and the bottom right (1, 1).
Vec2 AnchorFraction(BannerAnchor anchor) {
    switch (anchor) {
    case BannerAnchor::CenterRight:
        return {1.0f, 0.5f};
    case BannerAnchor::TopCenter:
        return {0.5f, 0.0f};
    case BannerAnchor::BottomCenter:
        return {0.5f, 1.0f};
    default:
        return {0.5f, 0.5f};
    }
}

AdViewPosition PositionOf(const BannerPlacementInfo& info) {
    // A banner heeds neither its offset nor an anchor other than TopCenter; it stands at the
    // bottom otherwise.
    if (info.Format != BannerFormat::Mrec) {
        return info.Anchor == BannerAnchor::TopCenter ? AdViewSpot::TopCenter : AdViewSpot::BottomCenter;
    }
    if (!info.Offset) {
        return info.Anchor == BannerAnchor::CenterRight ? AdViewSpot::CenterRight : AdViewSpot::Centered;
    }
    const float density = Network().ScreenDensity();
    // The room is the range open to the rectangle's top left corner, in dp. A screen of 1080 x
    // 1920 pixels at density 3 is 360 x 640 dp, which leaves 60 x 390. BottomCenter then gives
    // (30, 390), and an offset of (0, -50) moves it to (30, 340).
    const Vec2 room = Vec2(Screen::Size()) / (density > 0.0f ? density : 1.0f) -
                      Vec2(MediationBannerController::MrecWidthDp, MediationBannerController::MrecHeightDp);
    // Keeps the rectangle on the screen. On a screen narrower than 300 dp the room is negative, so
    // the upper bound is raised to 0 and the rectangle starts at the left edge.
    return glm::clamp(room * AnchorFraction(info.Anchor) + *info.Offset, Vec2(0.0f), glm::max(room, 0.0f));
}

} // namespace

void MediationBannerController::Initialize() {
    for (const AdFormat format : {AdFormat::Banner, AdFormat::Mrec}) {
        Network().On(format).RevenuePaid.Add(this, [format](const std::string& adUnitId, const AdRecord& record) {
            using namespace AnalyticsEvents::Values;
            ReportAdImpression(format == AdFormat::Mrec ? FormatMrec : FormatBanner, adUnitId, record);
        });
    }
}

void MediationBannerController::ShowBanner(BannerPlacement placement) {
    const BannerPlacementInfo* info = BannerPlacementTable::TryGet(placement);
    if (!info) {
        return;
    }
    // Comes before the policy check, because the placement passes through here again when
    // suppression ends and is checked against the config of that moment. Each placement is kept
    // once, in the order of first asking.
    if (_isSuppressed) {
        if (std::ranges::count(_pendingWhileSuppressed, placement) == 0) {
            _pendingWhileSuppressed.push_back(placement);
        }
        return;
    }
    if (!info->IsEnabled(_configProvider.Current())) {
        return;
    }
    const std::string& unit = UnitOf(*info);
    if (_views.contains(unit)) {
        // Also for the same placement: unlike a phone's screen, the window may have changed its size.
        Network().MoveView(unit, PositionOf(*info));
    } else {
        Network().CreateView(info->Format == BannerFormat::Mrec ? AdFormat::Mrec : AdFormat::Banner, unit,
                             PositionOf(*info), info->Format == BannerFormat::Adaptive);
    }
    _views[unit] = placement;
    // Needed for a moved view too, as HideBanner may have hidden it.
    Network().SetViewShown(unit, true);
}

void MediationBannerController::HideBanner(BannerPlacement placement) {
    // Also withdraws a request made under suppression, which would otherwise come up when that
    // ends.
    std::erase(_pendingWhileSuppressed, placement);
    const BannerPlacementInfo* info = BannerPlacementTable::TryGet(placement);
    if (info && _views.contains(UnitOf(*info))) {
        Network().SetViewShown(UnitOf(*info), false);
    }
}

void MediationBannerController::DestroyBanner(BannerPlacement placement) {
    std::erase(_pendingWhileSuppressed, placement);
    const BannerPlacementInfo* info = BannerPlacementTable::TryGet(placement);
    if (info && _views.erase(UnitOf(*info)) > 0) {
        Network().DestroyView(UnitOf(*info));
    }
}

void MediationBannerController::SetSuppressed(bool suppressed) {
    // A repeated true must stop here. With _views already empty, going on would replace the
    // pending list with nothing and lose the placements to restore.
    if (std::exchange(_isSuppressed, suppressed) == suppressed) {
        return;
    }
    const std::vector<BannerPlacement> pending = std::exchange(_pendingWhileSuppressed, {});
    if (suppressed) {
        for (const auto& [unit, placement] : _views) {
            _pendingWhileSuppressed.push_back(placement);
        }
        DestroyViews();
    } else {
        // The flag is already off, so ShowBanner goes through. Where two placements share a unit,
        // the later one ends up with the view.
        for (const BannerPlacement placement : pending) {
            ShowBanner(placement);
        }
    }
}

void MediationBannerController::FollowScreen() {
    for (const auto& [unit, placement] : _views) {
        const BannerPlacementInfo* info = BannerPlacementTable::TryGet(placement);
        if (info && info->Format == BannerFormat::Mrec && info->Offset) {
            Network().MoveView(unit, PositionOf(*info)); // the others stand at a spot that follows the screen
        }
    }
}

void MediationBannerController::DestroyAll() {
    DestroyViews();
    _pendingWhileSuppressed.clear();
    // The network may be gone by now, so it is looked up with a null check.
    if (AdNetwork* network = Provider<AdNetwork>::Find()) {
        network->On(AdFormat::Banner).RevenuePaid.Remove(this);
        network->On(AdFormat::Mrec).RevenuePaid.Remove(this);
    }
}

void MediationBannerController::DestroyViews() {
    // Empties _views before the first view is destroyed, and walks the old map, which lives until
    // the loop ends.
    for (const auto& [unit, placement] : std::exchange(_views, {})) {
        Network().DestroyView(unit);
    }
}

} // namespace tolvane
