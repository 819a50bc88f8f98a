/*
 * Declares the builder for the choice between single player and multiplayer.
 */
#pragma once

#include "content/screens/Kit.h"
#include "multiplayer/ui/ModeSelectScreen.h"

namespace tolvane {

kit::Node<ModeSelectScreen> BuildModeSelectScreen(const kit::Box& ui);

} // namespace tolvane
