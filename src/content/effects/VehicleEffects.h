#pragma once

#include <memory>

namespace tolvane {

struct Vexo_GroundMaterials;
struct Vexo_Settings;

/// The sounds, sparks, smoke and skid marks that all cars share.
namespace VehicleEffects {

void AddTo(Vexo_Settings& settings);
/// By the name of each surface; what is neither grass nor dirt squeals and smokes like asphalt.
void AddTo(Vexo_GroundMaterials& ground);

/// Registers the package's settings and ground table with these effects in them, in place of the bare ones of
/// `VehicleResources::RegisterPhysics`. Call it after that.
void Register();

} // namespace VehicleEffects
} // namespace tolvane
