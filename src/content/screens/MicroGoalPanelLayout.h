#pragma once

#include "content/screens/Kit.h"
#include "gameplay/goals/MicroGoalPanelWidget.h"

namespace tolvane {

/// The goal cards, in a column right of the map.
kit::Node<MicroGoalPanelWidget> BuildMicroGoalPanel(const kit::Box& hud);

} // namespace tolvane
