#pragma once

#include "content/screens/Kit.h"

namespace tolvane {

class Vexo_MobileButtons;

/// Fills `parent` with the surface whose drags orbit the camera and, on top of it, the touch controls of every layout.
/// Build it before the rest of the driving screen. The controls hide themselves unless the settings switch them on;
/// they then take the bottom corners, 520 wide and 450 high.
kit::Node<Vexo_MobileButtons> BuildDrivingControls(const kit::Box& parent);

} // namespace tolvane
