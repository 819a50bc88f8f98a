#pragma once

#include "content/screens/Kit.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/events/EventHudOverlay.h"

namespace tolvane {

/// The prompt of an event area, at the right edge, sliding in from beyond it.
kit::Node<EventEntryOverlay> BuildEventEntryOverlay(const kit::Box& ui);
/// The 3-2-1-GO! in the middle of the screen.
kit::Node<EventCountdownOverlay> BuildEventCountdownOverlay(const kit::Box& ui);
/// The run's clock, at the top.
kit::Node<EventHudOverlay> BuildEventHudOverlay(const kit::Box& ui);
/// Black over everything; build it after the other views, so that it covers them.
kit::Node<EventFadeOverlay> BuildEventFadeOverlay(const kit::Box& ui);

} // namespace tolvane
