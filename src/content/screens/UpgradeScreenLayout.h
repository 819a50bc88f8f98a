#pragma once

#include "content/screens/Kit.h"
#include "garage/menu/UpgradeScreen.h"

namespace tolvane {

/// The garage's upgrade screen: the stage, four stat bars with the next stage's gain beside them, and the buy button,
/// on a card at the right that leaves the car in view.
kit::Node<UpgradeScreen> BuildUpgradeScreen(const kit::Box& ui);

} // namespace tolvane
