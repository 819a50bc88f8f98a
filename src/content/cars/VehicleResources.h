#pragma once

#include <functional>
#include <memory>

namespace tolvane {

struct CarSpec;
class SceneObject;
struct Vexo_GroundMaterials;
struct Vexo_Settings;

/// The built-in resources behind the cars.
namespace VehicleResources {

/// assets/cars/handling.json and ground.json, without sounds and effects.
std::shared_ptr<Vexo_Settings> ReadSettings();
std::shared_ptr<Vexo_GroundMaterials> ReadGroundTable();

/// Sets up the layers and registers those two as they are, with the initial settings. Call it before building a car.
void RegisterPhysics();

/// Registers the `VehicleContainer`, and for each car of the catalog a template that `build` fills.
void RegisterCars(std::function<void(SceneObject& root, const CarSpec& spec)> build);

} // namespace VehicleResources

} // namespace tolvane
