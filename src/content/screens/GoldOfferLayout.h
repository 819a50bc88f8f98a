#pragma once

#include "content/screens/Kit.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"

namespace tolvane {

/// The offer of more gold after a pickup: a card at the right edge, clear of the road ahead.
kit::Node<ClaimGoldMultiplierWithAdsOverlay> BuildGoldOfferOverlay(const kit::Box& ui);

} // namespace tolvane
