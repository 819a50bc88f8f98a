#pragma once

#include "engine/math/Math.h"
#include "monetization/ads/BannerPlacement.h"

#include <functional>
#include <optional>

namespace tolvane {

struct AdConfig;

enum class BannerFormat { Adaptive, Mrec, Standard };
enum class BannerAnchor { BottomCenter, TopCenter, Center, CenterRight };

struct BannerPlacementInfo {
    BannerFormat Format;
    BannerAnchor Anchor;
    std::function<std::optional<bool>(const AdConfig&)> toggleSelector;
    std::optional<Vec2> Offset; // dp from the anchor, y downwards

    bool IsEnabled(const AdConfig& config) const { return toggleSelector(config).value_or(false); }
};

/// What each placement is, where it sits, and which field of the policy switches it on.
namespace BannerPlacementTable {

/// Throws std::out_of_range for a value outside the table.
const BannerPlacementInfo& Get(BannerPlacement placement);
const BannerPlacementInfo* TryGet(BannerPlacement placement);

} // namespace BannerPlacementTable
} // namespace tolvane
