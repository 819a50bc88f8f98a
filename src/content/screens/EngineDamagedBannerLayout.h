/*
 * Declares the builder of the banner shown when the engine has failed.
 */
#pragma once

#include "content/screens/Kit.h"
#include "gameplay/hud/EngineDamagedBanner.h"

namespace tolvane {

kit::Node<EngineDamagedBanner> BuildEngineDamagedBanner(const kit::Box& ui);

} // namespace tolvane
