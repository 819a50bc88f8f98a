#pragma once

namespace tolvane {

class Vexo_Camera;

/// Adds the chase camera of the player's car to the scene that is being built, as a root of its own.
Vexo_Camera& BuildVehicleCameraRig();

} // namespace tolvane
