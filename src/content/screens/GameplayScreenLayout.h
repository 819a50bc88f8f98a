/*
 * Declares the builder of the driving screen and its on-foot controls.
 */
#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/GameplayScreen.h"

namespace tolvane {

kit::Node<GameplayScreen> BuildGameplayScreen(const kit::Box& ui);

} // namespace tolvane
