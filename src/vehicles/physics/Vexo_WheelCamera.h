#pragma once

#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// Marks the place on a car from which the wheel view looks.
class Vexo_WheelCamera final : public Vexo_Core {};

} // namespace tolvane
