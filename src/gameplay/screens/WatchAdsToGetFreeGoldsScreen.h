#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// Offers gold for watching rewarded ads; the HUD's gold counter leads here.
class WatchAdsToGetFreeGoldsScreen final : public ScreenBase {};

} // namespace tolvane
