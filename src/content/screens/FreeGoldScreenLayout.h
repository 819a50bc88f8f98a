/*
 * Declares the builder of the card that offers gold for an ad.
 */
#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/WatchAdsToGetFreeGoldsScreen.h"

namespace tolvane {

kit::Node<WatchAdsToGetFreeGoldsScreen> BuildFreeGoldScreen(const kit::Box& ui);

} // namespace tolvane
