#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/LevelResultScreen.h"

namespace tolvane {

/// A card right of the middle, clear of the MREC on its left.
kit::Node<LevelResultScreen> BuildLevelResultScreen(const kit::Box& ui);

} // namespace tolvane
