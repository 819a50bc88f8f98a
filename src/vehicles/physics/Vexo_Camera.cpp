#include "vehicles/physics/Vexo_Camera.h"

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_CinematicCamera.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_FixedCamera.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_HoodCamera.h"
#include "vehicles/physics/Vexo_WheelCamera.h"

namespace tolvane {
namespace {

constexpr int ModeCount = 6;
constexpr float AutoChangeSeconds = 10.0f;
/// How far beside the eye a post or a wall is looked for: from nearer than this one fills a sixth of the picture.
constexpr float ArmsLength = 0.9f; // m

GameStatic<Ref<Vexo_Camera>> instance;

} // namespace

Vexo_HoodCamera* Vexo_Camera::CameraTarget::HoodCamera() const {
    return playerVehicle ? playerVehicle->Object().GetComponentInChildren<Vexo_HoodCamera>() : nullptr;
}

Vexo_WheelCamera* Vexo_Camera::CameraTarget::WheelCamera() const {
    return playerVehicle ? playerVehicle->Object().GetComponentInChildren<Vexo_WheelCamera>() : nullptr;
}

float Vexo_Camera::CameraTarget::Speed() const {
    return playerVehicle ? playerVehicle->speed : 0.0f;
}

Vec3 Vexo_Camera::CameraTarget::Velocity() const {
    return playerVehicle ? playerVehicle->GetTransform().InverseTransformDirection(playerVehicle->Rigid().Velocity())
                         : math::Zero;
}

Vexo_Camera* Vexo_Camera::Instance() {
    return instance->Get();
}

void Vexo_Camera::OnCreate() {
    *instance = this;
    actualCamera = Object().GetComponentInChildren<Camera>(Include::Inactive);
    pivot = Object().Find("Pivot");
    if (!pivot) {
        pivot = Object().AddChild("Pivot");
    }
    if (actualCamera->Object().Parent() != pivot.Get()) {
        actualCamera->Object().SetParent(pivot.Get());
    }
}

void Vexo_Camera::OnEnable() {
    ResetCameraVariables();
    Vexo_Events::OnQmvCameraSpawned(Object());
    Vexo_Events::OnVexoPlayerCollision.Add(
        this, [this](Vexo_CarControllerV4&, const Collision& collision) { OnPlayerCollision(collision); });
    Vexo_Events::OnChangeCamera.Add(this, [this] { ChangeCamera(); });
    Vexo_Events::OnLookBack.Add(this, [this](bool state) { lookBackNow = state; });
}

void Vexo_Camera::OnDisable() {
    if (Instance() == this) {
        *instance = nullptr;
    }
    Vexo_Events::OnVexoPlayerCollision.Remove(this);
    Vexo_Events::OnChangeCamera.Remove(this);
    Vexo_Events::OnLookBack.Remove(this);
}

void Vexo_Camera::SetTarget(Vexo_CarControllerV4& player) {
    cameraTarget = {player};
    // Measured from the origin, which a car has on the ground: its centre of mass may not be settled yet.
    _body = Vexo_GetBounds::GetLocalBounds(player.GetTransform());
    _body.max.y = std::max(_body.max.y, 0.0f);
    if (TPSAutoFocus) {
        AutoFocus();
    }
    SetupForNewMode();
    _chaseRotation = player.GetTransform().Rotation();
}

void Vexo_Camera::RemoveTarget() {
    Object().SetParent(nullptr);
    cameraTarget.playerVehicle = nullptr;
}

bool Vexo_Camera::DriftMode() const {
    return cameraTarget.playerVehicle && cameraTarget.playerVehicle->driftMode;
}

Vexo_CarControllerV4* Vexo_Camera::ActiveCar() const {
    Vexo_CarControllerV4* car = cameraTarget.playerVehicle.Get();
    return car && car->Object().IsActiveInHierarchy() ? car : nullptr;
}

void Vexo_Camera::ChangeCamera() {
    do {
        _cameraSwitchCount = (_cameraSwitchCount + 1) % ModeCount;
        cameraMode = static_cast<CameraMode>(_cameraSwitchCount);
    } while (!IsAvailable(cameraMode));
}

bool Vexo_Camera::IsAvailable(CameraMode mode) const {
    switch (mode) {
    case CameraMode::FPS:
        return useHoodCameraMode && cameraTarget.HoodCamera();
    case CameraMode::WHEEL:
        return useWheelCameraMode && cameraTarget.WheelCamera();
    case CameraMode::FIXED:
        return useFixedCameraMode && Vexo_FixedCamera::Instance();
    case CameraMode::CINEMATIC:
        return useCinematicCameraMode && Vexo_CinematicCamera::Instance();
    case CameraMode::TOP:
        return useTopCameraMode;
    case CameraMode::TPS:
        break;
    }
    return true;
}

void Vexo_Camera::OnPhysicsStep() {
    if (ActiveCar()) {
        const float velocity = cameraTarget.Velocity().z;
        _acceleration = math::Clamp((velocity - std::exchange(_lastVelocity, velocity)) / Time::Delta(), -10.0f, 10.0f);
    }
}

void Vexo_Camera::OnFrame() {
    _smoothedAcceleration =
        math::SmoothDamp(_smoothedAcceleration, _acceleration, _accelerationVelocity, 0.3f, Time::Delta());
    UpdateFocus();
    actualCamera->Object().SetActive(isRendering);
    if (isRendering && cameraTarget.playerVehicle) {
        actualCamera->fieldOfView = math::Lerp(actualCamera->fieldOfView, targetFieldOfView, 5.0f * Time::Delta());
    }
}

void Vexo_Camera::ToggleCamera(bool state) {
    isRendering = state;
    if (actualCamera) {
        actualCamera->Object().SetActive(state);
    }
}

void Vexo_Camera::OnLateFrame() {
    Vexo_CarControllerV4* car = ActiveCar();
    if (!car || Time::Scale() <= 0.0f) {
        return;
    }
    StepMode(*car);
    if (std::exchange(_lastCameraMode, cameraMode) != cameraMode) {
        SetupForNewMode();
    }
    if (useAutoChangeCamera && (_autoChangeCameraTimer += Time::Delta()) >= AutoChangeSeconds) {
        _autoChangeCameraTimer = 0.0f;
        ChangeCamera();
    }
    _occluded = _occluded || Obstruction(*car, GetTransform().Position());
}

void Vexo_Camera::StepMode(Vexo_CarControllerV4& car) {
    switch (cameraMode) {
    case CameraMode::TPS:
        if (useOrbitInTPSCameraMode) {
            UpdateOrbit();
        }
        Chase(car);
        break;
    case CameraMode::FPS:
        if (useOrbitInHoodCameraMode) {
            UpdateOrbit();
        }
        GetTransform().SetRotation(car.GetTransform().Rotation() *
                                   (useOrbitInHoodCameraMode ? math::Euler(orbitY, orbitX, 0.0f) : math::Identity));
        break;
    case CameraMode::FIXED:
        Vexo_FixedCamera::Instance()->Object().SetParent(nullptr);
        if (std::exchange(_occluded, false)) {
            Vexo_FixedCamera::Instance()->ChangePosition(car);
        }
        break;
    case CameraMode::CINEMATIC:
        Vexo_CinematicCamera::Instance()->Object().SetParent(nullptr);
        targetFieldOfView = Vexo_CinematicCamera::Instance()->targetFOV;
        [[fallthrough]];
    case CameraMode::WHEEL:
        if (_occluded) {
            cameraMode = CameraMode::TPS;
        }
        break;
    case CameraMode::TOP:
        Top(car);
        break;
    }
}

void Vexo_Camera::Top(const Vexo_CarControllerV4& car) {
    const float pace = std::abs(car.speed) / 100.0f;
    targetFieldOfView = math::Lerp(minimumOrtSize, maximumOrtSize, pace);
    actualCamera->orthographic = useOrthoForTopCamera;
    actualCamera->orthographicSize = targetFieldOfView;

    const Pose subject = car.GetTransform().GetPose();
    const float lookAhead = math::Lerp(0.0f, maximumZDistanceOffset, pace);
    GetTransform().SetPose({subject.position + subject.Forward() * lookAhead, math::Euler(topCameraAngle)});
    pivot->GetTransform().SetLocalPosition(math::Back * topCameraDistance);
}

std::optional<Vec3> Vexo_Camera::Obstruction(Vexo_CarControllerV4& car, const Vec3& viewpoint) const {
    if (!useOcclusion) {
        return std::nullopt;
    }
    // A ball as wide as the near plane's corners, so that no wall beside or behind the camera cuts into the view.
    const float radius = NearPlaneReach();
    // From above the car, clear of it: from the middle of the body the way to a camera behind the car meets a wall
    // just behind the bumper, and the camera would end up inside the car.
    const RigidBody& body = car.Rigid();
    const Vec3 sight = SightPoint(car, radius);
    const Vec3 way = viewpoint - sight;
    const float length = glm::length(way);
    if (length < 1e-4f) {
        return std::nullopt;
    }
    std::optional<CastHit> nearest = Physics::CastSphere({sight, way / length}, radius, length,
                                                         {.layers = occlusionLayerMask, .ignoredBody = &body});
    if (occlusionTriggerLayerMask != 0) {
        const std::optional<CastHit> leaves =
            Physics::CastSphere({sight, way / length}, radius, length,
                                {.layers = occlusionTriggerLayerMask, .triggers = true, .ignoredBody = &body});
        // Not the leaves that the car is in: the way out of a bush hides nothing that the bush doesn't.
        if (leaves && leaves->distance > 0.0f && (!nearest || leaves->distance < nearest->distance)) {
            nearest = leaves;
        }
    }
    // The ball keeps walls off the near plane, but a post or a sign just beside it, which it passes, still fills much
    // of the picture from arm's length. Ways to points that far around the eye on each side find those: the camera
    // comes in as far along its own way as the nearest of them is blocked. They spread from the sight point, so
    // whatever stands beside the car itself is left alone.
    float share = nearest ? nearest->distance / length : 1.0f;
    const Vec3 ahead = way / length;
    const Vec3 across = glm::cross(math::Up, ahead);
    if (glm::length(across) > 1e-3f) {
        const Vec3 right = math::Normalized(across);
        const Vec3 up = glm::cross(ahead, right);
        for (const Vec3& aside : {right, -right, up * 0.6f, -up * 0.6f}) {
            const Vec3 whisker = way + aside * ArmsLength;
            const float reach = glm::length(whisker);
            const std::optional<CastHit> hit = Physics::CastSphere(
                {sight, whisker / reach}, radius, reach, {.layers = occlusionLayerMask, .ignoredBody = &body});
            if (hit && hit->distance > 0.0f) {
                share = std::min(share, hit->distance / reach);
            }
        }
    }
    return share < 1.0f ? std::optional(sight + way * share) : std::nullopt;
}

Vec3 Vexo_Camera::SightPoint(const Vexo_CarControllerV4& car, float radius) const {
    // Above the origin rather than the middle, so that upright it is just over the roof. Over the highest corner of
    // the body, so that on its side or roof, or standing on its nose, it is never inside it or under the ground.
    const Pose pose = car.GetTransform().GetPose();
    float top = -math::Infinity;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{corner & 1 ? _body.max.x : _body.min.x, corner & 2 ? _body.max.y : _body.min.y,
                         corner & 4 ? _body.max.z : _body.min.z};
        top = std::max(top, glm::dot(pose.rotation * local, math::Up));
    }
    return pose.position + math::Up * (top + radius);
}

Vec3 Vexo_Camera::OutsideBody(const Vexo_CarControllerV4& car, const Vec3& eye) const {
    if (!useOcclusion) {
        return eye;
    }
    const float radius = NearPlaneReach();
    const Pose pose = car.GetTransform().GetPose();
    const auto touches = [&](const Vec3& point) {
        const Vec3 local = pose.InverseTransformPoint(point);
        return glm::distance(local, _body.ClosestPoint(local)) < radius;
    };
    if (!touches(eye)) {
        return eye;
    }
    // The body and the ball around it are convex, and the sight point is outside: one crossing to find.
    const Vec3 sight = SightPoint(car, radius);
    float outside = 0.0f;
    float inside = 1.0f;
    for (int step = 0; step < 16; ++step) {
        const float middle = 0.5f * (outside + inside);
        (touches(math::Lerp(sight, eye, middle)) ? inside : outside) = middle;
    }
    return math::Lerp(sight, eye, outside);
}

float Vexo_Camera::NearPlaneReach() const {
    const Camera& eye = *actualCamera;
    const Vec3 corner = eye.ViewportToWorld({0.0f, 0.0f, eye.nearClip});
    constexpr float Margin = 0.05f; // m
    return glm::distance(corner, eye.GetTransform().Position()) + Margin;
}

void Vexo_Camera::ResetCameraVariables() {
    _shake = {};
    pivot->GetTransform().SetLocalPose({});
    actualCamera->GetTransform().SetLocalPose({});
    actualCamera->orthographic = false;
    _occluded = lookBackNow = false;
    orbitX = orbitY = _orbitResetTimer = _autoChangeCameraTimer = 0.0f;
    _acceleration = _lastVelocity = 0.0f;
    _raise = 0.0f;
    _wayBlocked = false;
}

void Vexo_Camera::SetupForNewMode() {
    if (!pivot) {
        return; // not created yet; enabling resets it
    }
    ResetCameraVariables();
    if (Vexo_FixedCamera* fixed = Vexo_FixedCamera::Instance()) {
        fixed->canTrackNow = cameraMode == CameraMode::FIXED;
    }

    switch (cameraMode) {
    case CameraMode::TPS:
        Object().SetParent(nullptr);
        targetFieldOfView = TPSMinimumFOV;
        break;
    case CameraMode::FPS:
        if (Vexo_HoodCamera* hood = cameraTarget.HoodCamera()) {
            Mount(hood->Object(), hoodCameraFOV);
            hood->FixShake();
        }
        break;
    case CameraMode::WHEEL:
        if (const Vexo_WheelCamera* wheel = cameraTarget.WheelCamera()) {
            Mount(wheel->Object(), wheelCameraFOV);
        }
        break;
    case CameraMode::FIXED:
        Mount(Vexo_FixedCamera::Instance()->Object(), 60.0f);
        Vexo_FixedCamera::Instance()->ChangePosition(*cameraTarget.playerVehicle);
        break;
    case CameraMode::CINEMATIC:
        Mount(*Vexo_CinematicCamera::Instance()->pivot, 30.0f);
        Vexo_CinematicCamera::Instance()->Follow(*cameraTarget.playerVehicle);
        break;
    case CameraMode::TOP:
        Object().SetParent(nullptr);
        Top(*cameraTarget.playerVehicle);
        break;
    }
}

void Vexo_Camera::Mount(SceneObject& mount, float fieldOfView) {
    Object().SetParent(&mount);
    GetTransform().SetLocalPose({});
    targetFieldOfView = fieldOfView;
}

} // namespace tolvane
