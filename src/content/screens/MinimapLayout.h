#pragma once

#include "content/screens/Kit.h"
#include "gameplay/minimap/MinimapWidget.h"

namespace tolvane {

/// The round map in the top left corner of the driving view.
kit::Node<MinimapWidget> BuildMinimap(const kit::Box& parent);

} // namespace tolvane
