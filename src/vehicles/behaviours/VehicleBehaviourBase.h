#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class MainVehicleBehaviour;

/// The base of the game's behaviours on a car's root. Each decides for itself whether it may run where the car is.
class VehicleBehaviourBase : public Component {
public:
    /// Set by `MainVehicleBehaviour::Validate`.
    Ref<MainVehicleBehaviour> mainVehicleBehaviour;
};

} // namespace tolvane
