#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/scene/Layers.h"
#include "vehicles/physics/Vexo_Core.h"

#include <optional>

namespace tolvane {

class Camera;
class Vexo_HoodCamera;
class Vexo_WheelCamera;
struct CanvasPointer;
struct CastHit;
struct Collision;

/// The camera rig of the player's car: this object follows the car, its child "Pivot" carries the shake of collisions,
/// and the rendering camera hangs below that. In the chase mode it trails the car, turns with its heading (or with its
/// slide, in a drift), leans with sideways speed, widens with speed, keeps in front of walls and can be dragged around.
class Vexo_Camera final : public Vexo_Core {
public:
    enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP };

    struct CameraTarget {
        Ref<Vexo_CarControllerV4> playerVehicle;

        /// The car's mounts; null when it has none.
        Vexo_HoodCamera* HoodCamera() const;
        Vexo_WheelCamera* WheelCamera() const;
        /// km/h; 0 without a car.
        float Speed() const;
        /// m/s in the car's own frame.
        Vec3 Velocity() const;
    };

    CameraTarget cameraTarget;
    /// While false the rig goes on following, but the rendering camera's object is switched off.
    bool isRendering = true;
    Ref<Camera> actualCamera; // found at creation
    Ref<SceneObject> pivot;   // likewise, or made
    CameraMode cameraMode = CameraMode::TPS;
    float targetFieldOfView = 60.0f; // eased towards

    // Which modes `ChangeCamera` steps through
    bool useHoodCameraMode = true;
    bool useWheelCameraMode = true;
    bool useFixedCameraMode = true;
    bool useCinematicCameraMode = true;
    bool useTopCameraMode = false;
    bool useAutoChangeCamera = false; // every 10 s

    /// Keeps the view of the car clear: the chase pulls in in front of what would hide the car.
    bool useOcclusion = true;
    LayerMask occlusionLayerMask = Layers::All;
    /// Triggers on these layers hide the car as well: what is drawn but never touched, such as leaves.
    LayerMask occlusionTriggerLayerMask = 0;

    // The chase
    float TPSDistance = 6.0f;         // m
    float TPSHeight = 2.0f;           // m
    Vec3 TPSOffset{0.0f, 0.0f, 0.2f}; // m in the car's frame
    float TPSPitch = 10.0f;           // degrees
    float TPSYaw = 0.0f;              // degrees; despite its name, added to the roll
    float TPSRotationDamping = 0.7f;  // higher turns faster
    float TPSTiltMaximum = 15.0f;
    float TPSTiltMultiplier = 1.5f;
    float TPSMinimumFOV = 40.0f; // at rest
    float TPSMaximumFOV = 60.0f; // from 150 km/h
    bool TPSLockX = true;        // follow the car's pitch,
    bool TPSLockY = true;        // its yaw
    bool TPSLockZ = true;        // and its roll
    bool TPSFreeFall = true;     // stop turning while the car is in the air
    bool TPSDynamic = false;     // fall back under acceleration
    bool TPSAutoFocus = true;    // fit distance and height to each new car
    bool TPSAutoReverse = true;  // look backwards in reverse gear
    bool TPSCollision = true;    // shake on hits

    // Orbiting by drag
    bool useOrbitInTPSCameraMode = true;
    bool useOrbitInHoodCameraMode = true;
    bool orbitReset = false; // return to the chase from 25 km/h, 2 s after the last drag
    float orbitX = 0.0f;     // yaw and pitch in degrees; 0 is no orbit
    float orbitY = 0.0f;
    float minOrbitY = -15.0f;
    float maxOrbitY = 70.0f;
    float orbitXSpeed = 100.0f;
    float orbitYSpeed = 100.0f;

    // The other modes
    float hoodCameraFOV = 60.0f;
    float wheelCameraFOV = 60.0f;
    bool useOrthoForTopCamera = false;
    Vec3 topCameraAngle{45.0f, 45.0f, 0.0f};
    float topCameraDistance = 100.0f;     // m
    float maximumZDistanceOffset = 10.0f; // m of look-ahead at 100 km/h
    float minimumOrtSize = 10.0f;         // at rest
    float maximumOrtSize = 20.0f;         // from 100 km/h

    bool lookBackNow = false;

    /// The rig created last; null once that one is disabled.
    static Vexo_Camera* Instance();

    void SetTarget(Vexo_CarControllerV4& player);
    void RemoveTarget();
    bool DriftMode() const;

    /// Steps to the next mode that is available.
    void ChangeCamera();
    void ChangeCamera(CameraMode mode) { cameraMode = mode; }
    /// Sets `isRendering`, and gives the view to the rendering camera or takes it away at once, not at the next frame:
    /// whoever hands the view over from or to another camera in the middle of a frame leaves no frame without one.
    void ToggleCamera(bool state);

    /// Orbits by a drag on the screen; only in the chase.
    void OnDrag(const CanvasPointer& pointer);
    /// Orbits by raw deltas, each worth a hundred pixels.
    void OnDrag(float x, float y);

    /// Over 3 s, fits distance and height to the car, or to several things in a row such as a car and its trailer.
    void AutoFocus();
    void AutoFocus(std::initializer_list<const Transform*> subjects);

private:
    struct Shake {
        Vec3 position;
        Quat rotation = math::Identity;
    };
    struct Focus {
        float extent = 0.0f; // m
        float secondsLeft = 0.0f;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;

    /// Null unless there is a car and it is active.
    Vexo_CarControllerV4* ActiveCar() const;
    bool IsAvailable(CameraMode mode) const;
    void ResetCameraVariables();
    void SetupForNewMode();
    void Mount(SceneObject& mount, float fieldOfView);
    void StepMode(Vexo_CarControllerV4& car);
    void Top(const Vexo_CarControllerV4& car);
    /// Where a camera on its way from the top of the car to `viewpoint` first meets something that would hide the
    /// car or cut into its near plane; none when the way is clear.
    std::optional<Vec3> Obstruction(Vexo_CarControllerV4& car, const Vec3& viewpoint) const;
    /// Just above the highest point of the car, whatever way up it lies: outside its body, where the casts start.
    Vec3 SightPoint(const Vexo_CarControllerV4& car, float radius) const;
    /// The eye, moved back towards the sight point until the near plane is clear of the car's own body, which the
    /// casts look through: a car on its side or roof can be in the way of its own camera.
    Vec3 OutsideBody(const Vexo_CarControllerV4& car, const Vec3& eye) const;
    float NearPlaneReach() const;

    void Chase(Vexo_CarControllerV4& car);
    Quat WantedRotation(const Vexo_CarControllerV4& car) const;
    Vec3 ChasePosition(Vexo_CarControllerV4& car, const Quat& rotation) const;
    /// Where the rig goes so that the eye below it, shaken off the rig by a hit, still sees the car.
    Vec3 KeptInSight(Vexo_CarControllerV4& car, const Vec3& wanted, const Quat& rotation) const;
    /// The eye swung up about the sight point by that many degrees, as far from it as before.
    static Vec3 Raised(const Vec3& sight, const Vec3& eye, float degrees);
    /// The share of the way from the sight point to the eye that is clear, as `Obstruction` finds it.
    float ClearShare(Vexo_CarControllerV4& car, const Vec3& sight, const Vec3& eye) const;
    /// Degrees that the eye rises over what stands close behind the car.
    float WantedRaise(Vexo_CarControllerV4& car, const Vec3& wanted) const;
    void SettleShake();
    void OnPlayerCollision(const Collision& collision);
    void UpdateFocus();
    void UpdateOrbit();

    CameraMode _lastCameraMode = CameraMode::TPS;
    int _cameraSwitchCount = 0;
    float _autoChangeCameraTimer = 0.0f;
    bool _occluded = false;
    Bounds _body; // of the car in its own frame, when it was targeted

    Quat _chaseRotation = math::Identity; // without pitch and tilt
    bool _wayBlocked = false;             // the last chase came in closer than it wanted
    float _raise = 0.0f;                  // degrees that the chase has risen over what is close behind the car
    Shake _shake;
    Focus _focus;
    Vec2 _lastOrbit;
    float _orbitResetTimer = 0.0f;

    // Along the car
    float _lastVelocity = 0.0f;
    float _acceleration = 0.0f;
    float _smoothedAcceleration = 0.0f;
    float _accelerationVelocity = 0.0f;
};

} // namespace tolvane
