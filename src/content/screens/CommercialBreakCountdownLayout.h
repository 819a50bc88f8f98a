#pragma once

#include "content/screens/Kit.h"
#include "monetization/ads/CommercialBreakCountdownOverlay.h"

namespace tolvane {

/// The short count over the driving screen before a commercial break. It covers nothing and takes no input.
kit::Node<CommercialBreakCountdownOverlay> BuildCommercialBreakCountdown(const kit::Box& ui);

} // namespace tolvane
