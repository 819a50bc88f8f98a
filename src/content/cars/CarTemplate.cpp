#include "content/cars/CarTemplate.h"

#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/VehicleResources.h"
#include "content/effects/CarEffects.h"
#include "content/effects/VehicleEffects.h"
#include "vehicles/behaviours/GroundDecals.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {

void BuildCarTemplate(SceneObject& root, const CarSpec& spec) {
    const CarChassis chassis = CarChassis::Build(root, spec);
    const CarParts parts = DressCar(root, chassis.wheelModels, spec);

    AddCarEffects(chassis.controller, spec, parts);
    parts.groundDecals->AddComponent<GroundDecals>().groundLayers =
        Layers::Bit(GameLayers::Default) | Layers::Bit(GameLayers::Building) | Layers::Bit(GameLayers::Road) |
        Layers::Bit(GameLayers::Terrain) | Layers::Bit(GameLayers::LevelPiece);

    chassis.main.Validate();
}

void RegisterCarTemplates() {
    VehicleResources::RegisterPhysics();
    VehicleEffects::Register();
    VehicleResources::RegisterCars(BuildCarTemplate);
}

} // namespace tolvane
