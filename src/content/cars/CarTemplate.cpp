#include "content/cars/CarTemplate.h"

#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/VehicleResources.h"
#include "content/effects/CarEffects.h"
#include "content/effects/VehicleEffects.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/FallRecoveryConfig.h"
#include "vehicles/behaviours/GroundDecals.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/NitroConfig.h"
#include "vehicles/behaviours/VehicleKmTracker.h"
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VehicleEngineDamageBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Exhaust.h"

namespace tolvane {

namespace {

/// What the city asks of the player's car beyond driving.
void AddGameBehaviours(const CarChassis& chassis) {
    SceneObject& root = chassis.main.Object();
    NitroBehaviour& nitro = root.AddComponent<NitroBehaviour>();
    nitro.controller = &chassis.controller;
    nitro.body = &chassis.body;
    for (Vexo_Exhaust* exhaust : root.GetComponentsInChildren<Vexo_Exhaust>(Include::Inactive)) {
        nitro.exhausts.emplace_back(exhaust);
    }
    DriftRewardBehaviour& drift = root.AddComponent<DriftRewardBehaviour>();
    drift.controller = &chassis.controller;
    drift.body = &chassis.body;
    AirtimeRewardBehaviour& airtime = root.AddComponent<AirtimeRewardBehaviour>();
    airtime.controller = &chassis.controller;
    airtime.body = &chassis.body;
    VehicleKmTracker& odometer = root.AddComponent<VehicleKmTracker>();
    odometer.body = &chassis.body;
    odometer.controller = &chassis.controller;
    VehicleRespawnBehaviour& recovery = root.AddComponent<VehicleRespawnBehaviour>();
    recovery.controller = &chassis.controller;
    recovery.body = &chassis.body;
    recovery.nitroBehaviour = &nitro;
    root.AddComponent<VehicleUpgradeBehaviour>().controller = &chassis.controller;
    VehicleDamageReceiver& damage = root.AddComponent<VehicleDamageReceiver>();
    root.AddComponent<VehicleEngineDamageBehaviour>().damageReceiver = &damage;
}

} // namespace

void BuildCarTemplate(SceneObject& root, const CarSpec& spec) {
    const CarChassis chassis = CarChassis::Build(root, spec);
    const CarParts parts = DressCar(root, chassis.wheelModels, spec);

    AddCarEffects(chassis.controller, spec, parts);
    parts.groundDecals->AddComponent<GroundDecals>().groundLayers =
        Layers::Bit(GameLayers::Default) | Layers::Bit(GameLayers::Building) | Layers::Bit(GameLayers::Road) |
        Layers::Bit(GameLayers::Terrain) | Layers::Bit(GameLayers::LevelPiece);

    AddGameBehaviours(chassis);
    chassis.main.Validate();
}

void RegisterCarTemplates() {
    VehicleResources::RegisterPhysics();
    VehicleEffects::Register();
    // The built-in tuning is the asset's own.
    Resources::Register<NitroConfig>(TypeName<NitroConfig>(), [] { return std::make_shared<NitroConfig>(); });
    Resources::Register<FallRecoveryConfig>(TypeName<FallRecoveryConfig>(),
                                            [] { return std::make_shared<FallRecoveryConfig>(); });
    VehicleResources::RegisterCars(BuildCarTemplate);
}

} // namespace tolvane
