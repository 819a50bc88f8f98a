/*
 * Declares the builder of the settings screen, which returns it wired.
 */
#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/SettingsScreen.h"

namespace tolvane {

kit::Node<SettingsScreen> BuildSettingsScreen(const kit::Box& ui);

} // namespace tolvane
