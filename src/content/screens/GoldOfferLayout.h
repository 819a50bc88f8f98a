#pragma once

#include "content/screens/Kit.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/gold/GoldClaimedOverlay.h"

namespace tolvane {

/// The offer of more gold after a pickup: a card at the top right, clear of the road ahead and of the HUD.
kit::Node<ClaimGoldMultiplierWithAdsOverlay> BuildGoldOfferOverlay(const kit::Box& ui);
/// The "+1,000" over the road when gold comes in, from which coins fly to the HUD's counter.
kit::Node<GoldClaimedOverlay> BuildGoldClaimedOverlay(const kit::Box& ui);

} // namespace tolvane
