#include "vehicles/physics/Vexo_Camera.h"

#include "engine/canvas/CanvasPointer.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_GetBounds.h"

namespace tolvane {
namespace {

constexpr float WidestAtKmh = 150.0f;
constexpr float SlightestShake = 5.0f; // m/s
constexpr float FocusSeconds = 3.0f;
constexpr float OrbitHoldSeconds = 2.0f;
constexpr float OrbitResetKmh = 25.0f;

} // namespace

void Vexo_Camera::Chase(Vexo_CarControllerV4& car) {
    const bool frozen = TPSFreeFall && Time::Now() >= 1.0f && !DriftMode() && !car.isGrounded;
    if (!frozen) {
        _chaseRotation = math::Slerp(_chaseRotation, WantedRotation(car), TPSRotationDamping * 10.0f * Time::Delta());
    }
    if (useOrbitInTPSCameraMode && (orbitX != 0.0f || orbitY != 0.0f)) {
        const Vec3 now = math::EulerAngles(_chaseRotation);
        _chaseRotation = math::Euler(orbitY != 0.0f ? orbitY : now.x, orbitX != 0.0f ? orbitX : now.y, 0.0f);
    }
    SettleShake();

    const float slide = math::Clamp(cameraTarget.Velocity().x, -10.0f, 10.0f);
    const float tilt = TPSTiltMaximum * slide * 0.04f * TPSTiltMultiplier;
    const Quat rotation = _chaseRotation * math::Euler(TPSPitch, 0.0f, TPSYaw + tilt);
    GetTransform().SetPose({KeptInSight(car, ChasePosition(car, _chaseRotation), rotation), rotation});
    targetFieldOfView = math::Lerp(TPSMinimumFOV, TPSMaximumFOV, std::abs(car.speed) / WidestAtKmh);
}

Quat Vexo_Camera::WantedRotation(const Vexo_CarControllerV4& car) const {
    const Transform& body = car.GetTransform();
    const bool reversing = TPSAutoReverse && car.direction < 0; // neutral looks ahead
    Vec3 look = reversing != lookBackNow ? -body.Forward() : body.Forward();
    if (DriftMode()) {
        look = body.TransformDirection(math::Flat(cameraTarget.Velocity())) + look * 0.1f;
    }
    const Vec3 wanted = math::EulerAngles(math::LookRotation(look));
    return math::Euler(TPSLockX ? wanted.x : 0.0f, TPSLockY ? wanted.y : math::EulerAngles(_chaseRotation).y,
                       TPSLockZ ? body.EulerAngles().z : 0.0f);
}

Vec3 Vexo_Camera::ChasePosition(Vexo_CarControllerV4& car, const Quat& rotation) const {
    const Pose body = car.GetTransform().GetPose();
    Vec3 position = body.TransformPoint(TPSOffset) - rotation * math::Forward * TPSDistance + math::Up * TPSHeight;
    if (TPSDynamic && !DriftMode()) {
        position -= body.Forward() * _smoothedAcceleration / 20.0f;
    }
    return position;
}

Vec3 Vexo_Camera::KeptInSight(Vexo_CarControllerV4& car, const Vec3& wanted, const Quat& rotation) const {
    // A hard hit throws the pivot metres off the rig, which is enough to put the eye through the wall that was hit.
    const Vec3 shaken = rotation * pivot->GetTransform().LocalPosition();
    const Vec3 eye = wanted + shaken;
    const std::optional<Vec3> clear = Obstruction(car, eye);
    const Vec3 outside = OutsideBody(car, clear.value_or(eye));
    return clear || outside != eye ? outside - shaken : wanted;
}

void Vexo_Camera::SettleShake() {
    const float seconds = Time::Delta();
    _shake.position = math::Lerp(_shake.position, math::Zero, 5.0f * seconds);
    _shake.rotation = math::Lerp(_shake.rotation, math::Identity, 5.0f * seconds);
    Transform& carrier = pivot->GetTransform();
    carrier.SetLocalPose({math::Lerp(carrier.LocalPosition(), _shake.position, 10.0f * seconds),
                          math::Lerp(carrier.LocalRotation(), _shake.rotation, 10.0f * seconds)});
}

void Vexo_Camera::OnPlayerCollision(const Collision& collision) {
    if (!TPSCollision || !isRendering || cameraMode != CameraMode::TPS || collision.contacts.empty()) {
        return;
    }
    // Blows from above and below count less, so that landings don't shake.
    const Vec3 normal = collision.contacts.front().normal;
    const Vec3 blow = collision.relativeVelocity * (1.0f - std::abs(glm::dot(GetTransform().Up(), normal)));
    if (std::abs(glm::dot(normal, blow)) < SlightestShake) {
        return;
    }
    const Vec3 direction = GetTransform().InverseTransformDirection(blow) / 30.0f;
    _shake.position -= direction * 5.0f;
    _shake.rotation = math::Euler(Vec3(direction.z, direction.y, direction.x) * -10.0f);
    targetFieldOfView = actualCamera->fieldOfView - std::min(glm::length(collision.relativeVelocity), 15.0f);
}

void Vexo_Camera::AutoFocus() {
    if (cameraTarget.playerVehicle) {
        AutoFocus({&cameraTarget.playerVehicle->GetTransform()});
    }
}

void Vexo_Camera::AutoFocus(std::initializer_list<const Transform*> subjects) {
    _focus = {.secondsLeft = FocusSeconds};
    for (const Transform* subject : subjects) {
        _focus.extent += Vexo_GetBounds::MaxBoundsExtent(*subject);
    }
}

void Vexo_Camera::UpdateFocus() {
    if (_focus.secondsLeft <= 0.0f) {
        return;
    }
    _focus.secondsLeft -= Time::Delta();
    const float approach = _focus.secondsLeft > 0.0f ? 2.0f * Time::Delta() : 1.0f;
    TPSDistance = math::Lerp(TPSDistance, _focus.extent * 2.7f, approach);
    TPSHeight = math::Lerp(TPSHeight, _focus.extent * 0.65f, approach);
}

void Vexo_Camera::OnDrag(const CanvasPointer& pointer) {
    if (cameraMode == CameraMode::TPS) {
        OnDrag(pointer.delta.x / 100.0f, pointer.delta.y / 100.0f);
    }
}

void Vexo_Camera::OnDrag(float x, float y) {
    if (cameraMode == CameraMode::TPS) {
        // From the chase's own angles: `TPSPitch` is added on top of the orbit, and would count twice.
        const Vec3 now = math::EulerAngles(_chaseRotation);
        orbitX = orbitX != 0.0f ? orbitX : now.y;
        orbitY = orbitY != 0.0f ? orbitY : math::DeltaAngle(0.0f, now.x);
    }
    orbitX += x * orbitXSpeed / 10.0f;
    orbitY = math::Clamp(orbitY - y * orbitYSpeed / 10.0f, minOrbitY, maxOrbitY);
    _orbitResetTimer = OrbitHoldSeconds;
}

void Vexo_Camera::UpdateOrbit() {
    const Vec2 orbit{orbitX, orbitY};
    if (std::exchange(_lastOrbit, orbit) != orbit) {
        _orbitResetTimer = OrbitHoldSeconds;
    }
    _orbitResetTimer = std::max(_orbitResetTimer - Time::Delta(), 0.0f);
    if (orbitReset && cameraTarget.Speed() >= OrbitResetKmh && _orbitResetTimer == 0.0f) {
        orbitX = orbitY = 0.0f;
    }
}

} // namespace tolvane
