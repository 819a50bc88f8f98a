#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// Where the player buys the garage's car more power, brakes, speed and quicker shifts.
class UpgradeScreen final : public ScreenBase {};

} // namespace tolvane
