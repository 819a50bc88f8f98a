#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/PauseScreen.h"

namespace tolvane {

kit::Node<PauseScreen> BuildPauseScreen(const kit::Box& ui);

} // namespace tolvane
