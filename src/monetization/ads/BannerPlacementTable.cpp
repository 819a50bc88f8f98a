/*
 * Describes each banner placement in one constant row: format, anchor, policy switch and an
 * optional offset. TryGet answers null for a value without a row, and Get builds on it but throws.
 * The table lives until the program ends, so callers may keep the pointers and references. A new
 * enumerator needs a row here as well.
 */
#include "monetization/ads/BannerPlacementTable.h"

#include "monetization/ads/AdConfig.h"

#include <fmt/format.h>

namespace tolvane::BannerPlacementTable {
namespace {

using enum BannerPlacement;
using enum BannerFormat;
using enum BannerAnchor;

// The switches are member pointers, read from the policy given to IsEnabled, and an unset field
// counts as off. Rows can share one: PauseMrecEnabled governs PauseMrec, PauseBanner, RateUsMrec,
// FreeGoldMrec and LevelResultMrec together. Vec2(-500, 0) from Center means 500 dp to the left of
// the middle.
const std::map<BannerPlacement, BannerPlacementInfo> Entries{
    {MainmenuBelowButtons, {Adaptive, BottomCenter, &AdConfig::BannerGroupMainmenuBelowbuttons}},
    {MapsBottom, {Adaptive, BottomCenter, &AdConfig::BannerGroupMapsBottom}},
    {PausemenuMiddle, {Mrec, Center, &AdConfig::BannerGroupPausemenuMiddle, Vec2(-500, 0)}},
    {LoadingscreenRight, {Mrec, CenterRight, &AdConfig::BannerGroupLoadingscreenRight, Vec2(-200, 0)}},
    {OrganizeBottom, {Adaptive, BottomCenter, &AdConfig::BannerGroupOrganizeBottom}},
    {DriverlicenseBottom, {Adaptive, BottomCenter, &AdConfig::BannerGroupDriverlicenseBottom}},
    {GameplayBottom, {Adaptive, BottomCenter, &AdConfig::BannerEnabled}},
    {LoadingMrec, {Mrec, Center, &AdConfig::LoadingMrecEnabled}},
    {PauseMrec, {Mrec, Center, &AdConfig::PauseMrecEnabled, Vec2(-500, 0)}},
    {PauseBanner, {Adaptive, BottomCenter, &AdConfig::PauseMrecEnabled}},
    {CityStartMrec, {Mrec, CenterRight, &AdConfig::CityStartOverlayEnabled, Vec2(-200, 0)}},
    {CityStartBanner, {Adaptive, BottomCenter, &AdConfig::CityStartOverlayEnabled}},
    {TutorialMrec, {Mrec, Center, &AdConfig::TutorialOn}},
    {RateUsMrec, {Mrec, CenterRight, &AdConfig::PauseMrecEnabled, Vec2(-100, 0)}},
    {FreeGoldMrec, {Mrec, CenterRight, &AdConfig::PauseMrecEnabled, Vec2(-100, 0)}},
    {LevelResultMrec, {Mrec, Center, &AdConfig::PauseMrecEnabled, Vec2(-350, 0)}},
};

} // namespace

const BannerPlacementInfo& Get(BannerPlacement placement) {
    if (const BannerPlacementInfo* info = TryGet(placement)) {
        return *info;
    }
    throw std::out_of_range(fmt::format("Unregistered banner placement (placement: {})", static_cast<int>(placement)));
}

const BannerPlacementInfo* TryGet(BannerPlacement placement) {
    const auto entry = Entries.find(placement);
    return entry != Entries.end() ? &entry->second : nullptr;
}

} // namespace tolvane::BannerPlacementTable
