#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

/// Offers, for a few seconds, to multiply a reward for watching an ad.
class ClaimGoldMultiplierWithAdsOverlay final : public OverlayBase {};

} // namespace tolvane
