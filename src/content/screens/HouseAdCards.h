#pragma once

#include "services/ads/HouseAds.h"

namespace tolvane {

/// The house ads as the player sees them, on a canvas of their own above the game's.
std::unique_ptr<HouseAdDisplay> MakeHouseAdCards();

} // namespace tolvane
