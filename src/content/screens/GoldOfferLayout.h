#pragma once

#include "content/screens/Kit.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/gold/GoldClaimedOverlay.h"

namespace tolvane {

/// The offer's card stands under the pause button and the gold counter; an event's prompt, which can open while it
/// stands, goes under it, and both stay above the driving buttons at the bottom right.
inline constexpr float GoldOfferTop = theme::Margin + 88.0f + theme::Gap;
inline constexpr float GoldOfferWidth = 720.0f;
inline constexpr float GoldOfferHeight = 142.0f;

/// The offer of more gold after a pickup: a card at the top right, clear of the road ahead and of the HUD.
kit::Node<ClaimGoldMultiplierWithAdsOverlay> BuildGoldOfferOverlay(const kit::Box& ui);
/// The "+1,000" over the road when gold comes in, from which coins fly to the HUD's counter.
kit::Node<GoldClaimedOverlay> BuildGoldClaimedOverlay(const kit::Box& ui);

} // namespace tolvane
