#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// Where the player dresses the garage's car: paint, finish, rims, glass, neon, plate and smoke.
class CustomizationScreen final : public ScreenBase {};

} // namespace tolvane
