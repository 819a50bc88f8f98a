#include "content/scenes/GarageScene.h"

#include "content/showroom/Showroom.h"
#include "engine/audio/SoundListener.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/OrbitFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"

namespace tolvane {
namespace {

constexpr float FieldOfView = 38.0f; // degrees: long, so that the car keeps its proportions

/// The eye that the player sees through; it shows whichever shot is live.
void AddEye() {
    SceneObject& eye = SceneObject::Create("GarageCamera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().fieldOfView = FieldOfView;
    eye.AddComponent<CameraBlender>().blendSeconds = 0.0f;
    eye.AddComponent<SoundListener>();
}

/// The orbit around the car spot, which the player drags and the screens frame with.
void AddOrbit(Transform& carSpot) {
    SceneObject& rig = SceneObject::Create("Garage Orbit");
    VirtualCamera& shot = rig.AddComponent<VirtualCamera>();
    shot.follow = carSpot;
    shot.lookAt = carSpot;
    shot.fieldOfView = FieldOfView;

    OrbitFollow& orbit = rig.AddComponent<OrbitFollow>();
    // From the car's front right, a little above it, with room for the longest car also at 4:3.
    orbit.radius = 7.0f;
    orbit.horizontal = {.value = -142.0f};
    orbit.vertical = {.value = 8.0f, .min = 2.0f, .max = 26.0f, .wraps = false};
    // The screens lower the orbit's centre from here to frame a car's parts, by up to 0.98 m for the wheels; the
    // camera looks a little below the centre, at the middle of the car.
    orbit.targetOffset = {0.0f, 1.1f, 0.0f};
    shot.lookOffset = {0.0f, -0.45f, 0.0f};
    orbit.positionDamping = Vec3(0.2f);
    // The hall is 5 m high and a camera may go 9 m from its middle. The farthest framing that a screen asks for is
    // 1.19 times the radius, 8.3 m: at every pitch of the range and every aim the camera stays below the lamps and
    // above the floor.

    GarageOrbitCameraController& controller = rig.AddComponent<GarageOrbitCameraController>();
    controller.orbitalFollow = orbit;
    // A drag carries the near side of the car with the finger: dragging down lifts the camera over the roof.
    controller.invertVertical = true;
    // No idle turn: the screens frame the part being edited, and the car on show stays where the player left it.
}

void BuildGarage() {
    const Showroom showroom = BuildShowroom();
    AddEye();
    Transform& carSpot = showroom.carSpot->GetTransform();
    AddOrbit(carSpot);
    GarageManager& garage = SceneObject::Create("GarageManager").AddComponent<GarageManager>();
    garage.spawnPoint = carSpot;
    // A wheel's object is the top of its spring, which holds the car 0.1 m lower at rest: put down this much higher,
    // each car drops a few centimetres onto its springs, as if just set down on the turntable.
    garage.groundingSettings.groundClearance = 0.16f;
}

} // namespace

std::vector<Scene::Step> GarageSceneSteps() {
    return {BuildGarage};
}

} // namespace tolvane
