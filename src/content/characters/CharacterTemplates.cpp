/*
 * Assembles the game's people from `BuildCharacterFigure` and connects them to cars, brakes and
 * cameras. The walker and the seated driver are shared object templates: the on-foot mode is given
 * the first, and each car's driver behaviour the second along with the places for seat, hands and
 * feet. The components find each other through the references set here, so a part is built before
 * the component that points to it is filled in.
 */
#include "content/characters/CharacterTemplates.h"

#include "content/GameLayers.h"
#include "content/cars/CarParts.h"
#include "content/characters/CharacterFigure.h"
#include "engine/animation/IkRig.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/OrbitFollow.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "vehicles/behaviours/BrakeDiscBehaviour.h"
#include "vehicles/behaviours/BrakeLightBehaviour.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleDriverBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

/// A little smaller than the walker, so that the tallest sits under the lowest roof.
constexpr float DriverScale = 0.94f;

// The capsule's centre is half its height, 0.9 of 1.8 m, so its bottom is at the root's origin,
// where the figure's feet are. Change the two together, or the figure floats or sinks.
void BuildWalker(SceneObject& root) {
    root.SetLayer(GameLayers::Character);
    auto& capsule = root.AddComponent<CharacterCapsule>();
    capsule.radius = 0.28f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};

    const CharacterFigure figure = BuildCharacterFigure(root, CharacterRole::Walker);
    auto& player = root.AddComponent<PlayerCharacterController>();
    player.characterController = &capsule;
    player.animator = figure.animator;
    // This and the first-person anchor hang from the root, not from a bone, so the clips' movement
    // of hips and head doesn't shake the view.
    player.cameraTarget = &root.AddChild("Camera Target", {0.0f, 1.45f, 0.0f}).GetTransform();
    player.firstPersonAnchor = &root.AddChild("First Person Anchor", {0.0f, figure::EyeHeight, 0.1f}).GetTransform();
    player.headRenderers = figure.headRenderers;
}

void BuildDriver(SceneObject& root) {
    // The hips sit on the seat.
    SceneObject& body = root.AddChild("Seated", {0.0f, -figure::HipsHeight * DriverScale, 0.0f});
    // The lowering above must use the same scale as the figure: 0.98 * 0.94 = 0.921 m down, and
    // the scaled hips are 0.921 m up, which brings them to the root's origin.
    const CharacterFigure figure = BuildCharacterFigure(body, CharacterRole::Driver, DriverScale);
    for (const Ref<MeshRenderer>& renderer : figure.renderers) {
        renderer->shadows = Shadows::Off; // the car's cabin shades it
        // Beyond it the car's coarse body, with its windows closed, hides the driver anyway. A little further than
        // the car's own switch, so that nobody leaves the seat while the cabin is still open.
        renderer->drawDistance = CarParts::DetailedUntil + 2.0f;
    }
    auto& ik = root.AddComponent<IkRig>();
    // Left arm, right arm, left leg, right leg. Nothing set on a limb here says which it is, so
    // keep the order.
    for (const CharacterFigure::Limb& limb : {figure.arms[0], figure.arms[1], figure.legs[0], figure.legs[1]}) {
        ik.limbs.push_back({.upper = limb.upper, .lower = limb.lower, .end = limb.end});
    }
    auto& rig = root.AddComponent<DriverCharacterRig>();
    rig.animator = figure.animator;
    rig.ik = &ik;
}

/// The wheel whose visible model carries the hub.
Vexo_WheelCollider* WheelAbove(const std::vector<Vexo_WheelCollider*>& wheels, const SceneObject& hub) {
    for (Vexo_WheelCollider* wheel : wheels) {
        // Climbs from the hub, itself included, to the top of the tree until it meets the wheel's
        // model. A wheel without a model is passed over.
        for (const SceneObject* above = &hub; wheel->wheelModel && above; above = above->Parent()) {
            if (above == &wheel->wheelModel->Object()) {
                return wheel;
            }
        }
    }
    // No wheel's model is above the hub.
    return nullptr;
}

} // namespace

std::shared_ptr<ObjectTemplate> WalkingCharacterTemplate() {
    return Resources::Shared<ObjectTemplate>("Characters/Walker",
                                             [] { return ObjectTemplate::Create("PlayerCharacter", BuildWalker); });
}

std::shared_ptr<ObjectTemplate> SeatedDriverTemplate() {
    return Resources::Shared<ObjectTemplate>("Characters/Driver",
                                             [] { return ObjectTemplate::Create("Driver", BuildDriver); });
}

// Every place in `parts.driver` must be set, since each is dereferenced here without a test.
void AddDriverAndBrakes(MainVehicleBehaviour& car, const CarParts& parts) {
    SceneObject& root = car.Object();
    AddBrakeVisuals(root, parts);
    auto& driver = root.AddComponent<VehicleDriverBehaviour>();
    driver.driverTemplate = SeatedDriverTemplate();
    driver.mainVehicleBehaviour = &car;
    const CarParts::DriverPlace& place = parts.driver;
    driver.driverRoot = &place.seat->GetTransform();
    driver.steeringWheelPivot = &place.steeringWheel->GetTransform();
    driver.handTargetLeft = &place.leftHand->GetTransform();
    driver.handTargetRight = &place.rightHand->GetTransform();
    driver.footTargetLeft = &place.leftFoot->GetTransform();
    driver.footTargetRight = &place.rightFoot->GetTransform();
}

void AddBrakeVisuals(SceneObject& root, const CarParts& parts) {
    auto& calipers = root.AddComponent<BrakeDiscBehaviour>();
    // The wheels are gathered once, so the colliders must already be on the car, with their models
    // set. Inactive ones count too, so a car can be fitted out while parts of it are switched off.
    const auto wheels = root.GetComponentsInChildren<Vexo_WheelCollider>(Include::Inactive);
    for (const CarParts::Wheel& wheel : parts.wheels) {
        // A wheel without a caliper or a hub has nothing to hold still and gets no entry.
        if (wheel.caliper && wheel.hub) {
            calipers.wheels.push_back(
                {.wheelCollider = WheelAbove(wheels, *wheel.hub), .nonRotating = &wheel.caliper->GetTransform()});
        }
    }

    auto& lamps = root.AddComponent<BrakeLightBehaviour>();
    lamps.brakeLightRenderers = {parts.lamps.brake};
    lamps.daytimeRunningRenderers = {parts.lamps.running};
    lamps.lensFlareRenderers = {parts.lamps.tailFlares};
}

Camera& AddOnFootMode() {
    SceneObject& root = SceneObject::Create("OnFootMode");
    auto& mode = root.AddComponent<OnFootModeController>();
    mode.characterTemplate = WalkingCharacterTemplate();

    SceneObject& group = root.AddChild("On Foot Cameras");
    // Switched off before anything is put in it, so the cameras below aren't active while they are
    // being set up.
    group.SetActive(false);
    mode.onFootCameraGroup = &group;

    SceneObject& eye = group.AddChild("On Foot Eye");
    // The one real camera of the group; the orbit, first-person and handoff objects are virtual
    // shots for the blender beside it.
    auto& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 56.0f;
    camera.nearClip = 0.08f; // the arms swing close to the first-person view
    eye.AddComponent<CameraBlender>().blendSeconds = 0.6f;
    mode.onFootCameraActual = &camera;

    SceneObject& orbit = group.AddChild("Orbit Camera");
    auto& orbitShot = orbit.AddComponent<VirtualCamera>();
    orbitShot.fieldOfView = 56.0f;
    auto& orbitFollow = orbit.AddComponent<OrbitFollow>();
    orbitFollow.radius = 3.4f;
    // In degrees: starts 18 up and stops at 60, short of straight overhead, where the orbit would
    // lose its heading.
    orbitFollow.vertical = {.value = 18.0f, .min = -5.0f, .max = 60.0f, .wraps = false};
    orbitFollow.positionDamping = Vec3(0.08f);
    using namespace GameLayers;
    // `Character` isn't among these layers: `BuildWalker` puts the walker there, and the camera
    // would otherwise take the person it follows for an obstacle.
    orbitFollow.obstacleLayers = Layers::Bit(Default) | Layers::Bit(Building) | Layers::Bit(Road) |
                                 Layers::Bit(Terrain) | Layers::Bit(Obstacle) | Layers::Bit(LevelPiece);
    mode.orbitCamera = &orbitShot;
    mode.orbitFollow = &orbitFollow;

    SceneObject& firstPerson = group.AddChild("First Person Camera");
    auto& firstPersonShot = firstPerson.AddComponent<VirtualCamera>();
    firstPersonShot.fieldOfView = 66.0f;
    auto& panTilt = firstPerson.AddComponent<PanTilt>();
    // Without wrapping, the view stops at these limits and can't roll over backwards.
    panTilt.tilt = {.min = -60.0f, .max = 80.0f, .wraps = false};
    mode.firstPersonCamera = &firstPersonShot;
    mode.firstPersonPanTilt = &panTilt;

    SceneObject& handoff = group.AddChild("Handoff Camera");
    // Gets neither a follow nor a pan component, so nothing added here moves this shot.
    mode.handoffCamera = &handoff.AddComponent<VirtualCamera>();
    return camera;
}

} // namespace tolvane
