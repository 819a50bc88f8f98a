#pragma once

#include "content/screens/GoldOfferLayout.h"
#include "content/screens/Kit.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/events/EventHudOverlay.h"

namespace tolvane {

inline constexpr float EventPromptHeight = 120.0f;
/// The prompt stands under the place of the gold offer; this far from the top of the screen its card ends.
inline constexpr float EventPromptBottom = GoldOfferTop + GoldOfferHeight + theme::Gap + EventPromptHeight;

/// The prompt of an event area, at the right edge, sliding in from beyond it.
kit::Node<EventEntryOverlay> BuildEventEntryOverlay(const kit::Box& ui);
/// The 3-2-1-GO! in the middle of the screen.
kit::Node<EventCountdownOverlay> BuildEventCountdownOverlay(const kit::Box& ui);
/// The run's clock, at the top.
kit::Node<EventHudOverlay> BuildEventHudOverlay(const kit::Box& ui);
/// Black over everything; build it after the other views, so that it covers them.
kit::Node<EventFadeOverlay> BuildEventFadeOverlay(const kit::Box& ui);

} // namespace tolvane
