#include "content/scenes/VehicleCameraRig.h"

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "engine/audio/SoundListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_MainCameraProvider.h"

namespace tolvane {
namespace {

constexpr Vec3 LowCarOffset{0.0f, 0.15f, 0.95f};
constexpr Vec3 TallCarOffset{0.0f, 0.95f, -0.3f};

/// The body's own height, as designed: what a car carries (a driver, loose panels, effects) must not lift the camera.
float HeightOf(const Vexo_CarControllerV4& car) {
    if (const auto* root = car.Object().GetComponent<MainVehicleBehaviour>();
        root && root->vehicleID != VehicleID::None) {
        return CarCatalog::Get(root->vehicleID).dimensions.height;
    }
    return Vexo_GetBounds::GetBounds(car.GetTransform()).Size().y;
}

} // namespace

Vexo_Camera& BuildVehicleCameraRig() {
    SceneObject& root = SceneObject::Create("Vehicle Camera");
    SceneObject& eye = root.AddChild("Pivot").AddChild("Main Camera");
    eye.SetTag(Vexo_MainCameraProvider::Tag);
    eye.AddComponent<SoundListener>();

    auto& rig = root.AddComponent<Vexo_Camera>();
    // Low and close, with the horizon a little above the middle. The rig fits its distance and height to a car's
    // length; the offset allows for its height.
    rig.TPSOffset = LowCarOffset;
    Vexo_Events::OnVehicleChanged.Add(&rig, [&rig] {
        if (const auto& car = rig.cameraTarget.playerVehicle) {
            rig.TPSOffset = math::Lerp(LowCarOffset, TallCarOffset, math::InverseLerp(1.25f, 2.0f, HeightOf(*car)));
        }
    });
    rig.TPSPitch = 7.0f;
    rig.TPSRotationDamping = 0.55f;
    rig.TPSTiltMaximum = 4.0f;
    rig.TPSLockZ = false;
    rig.TPSDynamic = true;
    rig.TPSMinimumFOV = 52.0f;
    rig.TPSMaximumFOV = 66.0f;
    // The brake pedal also reverses, so the view would swing round at the end of every long stop.
    rig.TPSAutoReverse = false;

    rig.orbitReset = true;
    rig.orbitXSpeed = 220.0f;
    rig.minOrbitY = -8.0f;
    rig.maxOrbitY = 20.0f;

    // Props and traffic pass by without pulling the camera in: they move, and props break. A post or a trunk does
    // pull it in, since one just behind the car fills the middle of the view.
    using namespace GameLayers;
    rig.occlusionLayerMask = Layers::Bit(Default) | Layers::Bit(Building) | Layers::Bit(Obstacle) | Layers::Bit(Road) |
                             Layers::Bit(Terrain) | Layers::Bit(LevelPiece);
    rig.occlusionTriggerLayerMask = Layers::Bit(Foliage);

    // Walking, events and the minimap all hand over from the chase view.
    rig.useHoodCameraMode = rig.useWheelCameraMode = rig.useFixedCameraMode = rig.useCinematicCameraMode = false;

    rig.actualCamera = eye.AddComponent<Camera>();
    rig.actualCamera->fieldOfView = rig.TPSMinimumFOV;
    return rig;
}

} // namespace tolvane
