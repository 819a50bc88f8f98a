#include "content/cars/CarTemplate.h"

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/CustomizationArt.h"
#include "content/cars/VehicleResources.h"
#include "content/characters/CharacterTemplates.h"
#include "content/effects/CarEffects.h"
#include "content/effects/VehicleEffects.h"
#include "content/screens/PlayerNameplateLayout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "multiplayer/ui/PlayerNameplate.h"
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
#include "vehicles/damage/DamageSettings.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VehicleEngineDamageBehaviour.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Damage.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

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

/// Online, the name of whoever drives the car floats over its roof.
void AddNameplate(SceneObject& root) {
    float roof = 0.0f;
    for (const MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(Include::Inactive)) {
        roof = std::max(roof, renderer->WorldBounds().max.y - root.GetTransform().Position().y);
    }
    PlayerNameplateBehaviour& nameplate = root.AddComponent<PlayerNameplateBehaviour>();
    nameplate.nameplateTemplate = PlayerNameplateTemplate();
    nameplate.roofHeight = roof;
}

/// A panel on its hinge: it swings or hangs from it once loose, and falls off when hit harder.
void AddDetachablePart(const CarChassis& chassis, const CarParts::LoosePanel& loose) {
    SceneObject& object = *loose.object;
    auto& collider = object.AddChild("Part Collider", loose.bounds.Center()).AddComponent<BoxCollider>();
    collider.size = glm::max(loose.bounds.Size(), Vec3(0.05f));
    auto& body = object.AddComponent<RigidBody>();
    body.mass = loose.panel == BodyPanel::Hood ? 18.0f : 10.0f;
    auto& joint = object.AddComponent<Joint>();
    joint.Connect(&chassis.body);
    auto& part = object.AddComponent<Vexo_DetachablePart>();
    part.joint = &joint;
    part.body = &body;
    part.connectedBody = &chassis.body;
    part.partCollider = &collider;
    // A blow's strength takes ten times itself off a part: a crash at city speed loosens a part in reach, and a few
    // of them, or one at full speed, tear a bumper or a wing off.
    switch (loose.panel) {
    case BodyPanel::Hood:
        // It springs open at the cowl and flaps in the wind, but stays on.
        part.partType = Vexo_DetachablePart::PartType::Hood;
        joint.angular[0] = {JointFreedom::Motion::Limited, -40.0f, 0.0f};
        part.isBreakable = false;
        part.loosePoint = 85;
        part.addTorqueAfterLoose = {-1.5f, 0.0f, 0.0f};
        break;
    case BodyPanel::FrontBumper:
    case BodyPanel::RearBumper:
        part.partType = loose.panel == BodyPanel::FrontBumper ? Vexo_DetachablePart::PartType::Bumper_F
                                                              : Vexo_DetachablePart::PartType::Bumper_R;
        joint.angular[1] = {JointFreedom::Motion::Limited, -20.0f, 20.0f};
        joint.angular[2] = {JointFreedom::Motion::Limited, -12.0f, 12.0f};
        part.loosePoint = 80;
        part.detachPoint = 25;
        break;
    default:
        part.partType = Vexo_DetachablePart::PartType::Trunk;
        joint.angular[0] = {JointFreedom::Motion::Limited, -20.0f, 20.0f};
        part.loosePoint = 70;
        part.detachPoint = 15;
        break;
    }
}

/// Dents in the near body, scrapes in its paint, lamps that break and panels that come off.
void AddDamage(const CarChassis& chassis, const CarParts& parts) {
    SceneObject& root = chassis.main.Object();
    for (const Ref<MeshRenderer>& paint : parts.scrapable) {
        paint->Object().AddComponent<VertexDamagePainter>().meshFilter = paint;
    }
    std::vector<Ref<Vexo_DetachablePart>> panels;
    for (const CarParts::LoosePanel& loose : parts.loosePanels) {
        AddDetachablePart(chassis, loose);
        panels.emplace_back(loose.object->GetComponent<Vexo_DetachablePart>());
    }
    Vexo_Damage& damage = chassis.controller.damage;
    damage.automaticInstallation = false;
    damage.GetMeshes(parts.dentable);
    damage.GetParts(std::move(panels));
    damage.GetLights(RefsTo(root.GetComponentsInChildren<Vexo_Light>(Include::Inactive)));
    damage.GetWheels(RefsTo(root.GetComponentsInChildren<Vexo_WheelCollider>(Include::Inactive)));
    // The ground is driven on, not crashed into: kerbs and seams leave no dents.
    damage.damageFilter = Layers::All & ~(Layers::Bit(GameLayers::Road) | Layers::Bit(GameLayers::Terrain));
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
    AddNameplate(root);
    AddDamage(chassis, parts);
    AddCustomization(root, spec.id, parts);
    AddDriverAndBrakes(chassis.main, parts);
    chassis.main.Validate();
}

void RegisterCarTemplates() {
    VehicleResources::RegisterPhysics();
    VehicleEffects::Register();
    RegisterCustomizationCatalog();
    // The built-in tuning is the asset's own.
    Resources::Register<NitroConfig>(TypeName<NitroConfig>(), [] { return std::make_shared<NitroConfig>(); });
    EngineDamageSettings::Register([] { return std::make_shared<EngineDamageSettings>(); });
    VisualDamageSettings::Register([] { return std::make_shared<VisualDamageSettings>(); });
    // Before the first scene: what the garage knows of saved damage starts afresh, and badly worn engines get some
    // health back once a launch.
    VehicleDamagePersistence::ClearStaticCache();
    VehicleDamageReceiver::RestoreEngineHealthOnLaunch();
    Resources::Register<FallRecoveryConfig>(TypeName<FallRecoveryConfig>(),
                                            [] { return std::make_shared<FallRecoveryConfig>(); });
    VehicleResources::RegisterCars(BuildCarTemplate);
}

} // namespace tolvane
