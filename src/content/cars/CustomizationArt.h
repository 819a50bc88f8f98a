#pragma once

#include "vehicles/behaviours/VehicleID.h"

namespace tolvane {

struct CarParts;
class SceneObject;

/// Gives a car its `VehicleCustomizationBehaviour`, wired to the parts that each look changes.
void AddCustomization(SceneObject& root, VehicleID id, const CarParts& parts);

/// Registers the shipped `VehicleCustomizationCatalog`: the built-in colours with painted liveries, plates and rim
/// icons.
void RegisterCustomizationCatalog();

} // namespace tolvane
