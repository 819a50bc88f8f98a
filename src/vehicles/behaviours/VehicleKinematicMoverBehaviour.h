#pragma once

#include "vehicles/behaviours/VehicleBehaviourBase.h"

namespace tolvane {

/// Does nothing itself. Online play switches it with the other behaviours, so it is enabled while the car is simulated
/// here and disabled while it mirrors another player's.
class VehicleKinematicMoverBehaviour final : public VehicleBehaviourBase {};

} // namespace tolvane
