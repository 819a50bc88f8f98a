/*
 * Declares the builder that assembles the main menu under a box.
 */
#pragma once

#include "content/screens/Kit.h"
#include "garage/menu/MainMenuScreen.h"

namespace tolvane {

kit::Node<MainMenuScreen> BuildMainMenuScreen(const kit::Box& ui);

} // namespace tolvane
