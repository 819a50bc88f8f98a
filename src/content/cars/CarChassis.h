#pragma once

#include "content/cars/CarCatalog.h"

#include <array>

namespace tolvane {

class MainVehicleBehaviour;
class RigidBody;
class SceneObject;
class Vexo_CarControllerV4;

/// A car that drives but cannot be seen or heard, built from its dimensions and assets/cars/tuning.json: the body and
/// its hull, four wheels, the controller and the `MainVehicleBehaviour`.
struct CarChassis {
    /// How far a wheel's object is above its hub when the car stands; the same for every car. Whatever puts the wheel
    /// objects one radius above the ground has to add it as clearance.
    static constexpr float RestTravel = 0.1f; // m

    /// `root` is a template's, or inactive, so that nothing runs before all is wired. It gets its tag and layer.
    static CarChassis Build(SceneObject& root, const CarSpec& spec);

    MainVehicleBehaviour& main;
    Vexo_CarControllerV4& controller;
    RigidBody& body;
    /// Empty, unturned objects at the hubs, for the wheels' meshes: front left, front right, rear left, rear right.
    /// They steer and spin about the middle of the meshes that are put on or under them.
    std::array<SceneObject*, 4> wheelModels;
};

} // namespace tolvane
