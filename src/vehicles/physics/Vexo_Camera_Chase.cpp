#include "vehicles/physics/Vexo_Camera.h"

#include "engine/canvas/CanvasPointer.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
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
// With something close behind the car (a wall that it backed up to, a car that stopped behind it) the camera comes
// in over the roof, which then fills the lower half of the picture. Before that it rises over what is in the way, as
// a crane's arm would, and looks down at the car.
constexpr float ClearEnough = 0.98f;  // of the way back from the top of the car, free, where it need not rise
constexpr float RaiseStep = 10.0f;    // degrees between the heights that are tried
constexpr float HighestRaise = 80.0f; // degrees
constexpr float RaiseRate = 8.0f;     // a second, of the way to a higher place
constexpr float LowerRate = 2.0f;     // a second, of the way back down
constexpr float BroadestPost = 1.5f;  // m across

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
    const Vec3 wanted = ChasePosition(car, _chaseRotation);
    // Looked for only once something stands in the way, which the last frame tells: most of the time nothing does.
    const float raise = _wayBlocked || _raise > 0.0f ? WantedRaise(car, wanted) : 0.0f;
    _raise = math::Lerp(_raise, raise, math::Clamp01((raise > _raise ? RaiseRate : LowerRate) * Time::Delta()));
    _raise = _raise < 0.01f ? 0.0f : _raise;
    const Vec3 raised = Raised(SightPoint(car, NearPlaneReach()), wanted, _raise);
    // Pitched down as far as the middle of the car lies lower from up there, and the higher the more towards the
    // middle of the picture, which from above the car is where all of it fits.
    const Vec3 middle = car.GetTransform().TransformPoint(_body.Center());
    const auto below = [&](const Vec3& eye) {
        const Vec3 way = middle - eye;
        return std::atan2(-way.y, glm::length(math::Flat(way))) * math::RadToDeg;
    };
    const float offCentre = (below(wanted) - TPSPitch) * (1.0f - math::Clamp01(_raise / HighestRaise));
    const float pitch = raised == wanted ? TPSPitch : below(raised) - offCentre;
    const Quat rotation = _chaseRotation * math::Euler(pitch, 0.0f, TPSYaw + tilt);
    const Vec3 kept = KeptInSight(car, raised, rotation);
    _wayBlocked = kept != raised;
    GetTransform().SetPose({kept, rotation});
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

Vec3 Vexo_Camera::Raised(const Vec3& sight, const Vec3& eye, float degrees) {
    const Vec3 way = eye - sight;
    const Vec3 flat = math::Flat(way);
    const float across = glm::length(flat);
    if (across < 1e-3f || degrees == 0.0f) {
        return eye;
    }
    const float elevation = std::atan2(way.y, across) + degrees * math::DegToRad;
    return sight + (flat / across * std::cos(elevation) + math::Up * std::sin(elevation)) * glm::length(way);
}

float Vexo_Camera::ClearShare(Vexo_CarControllerV4& car, const Vec3& sight, const Vec3& eye) const {
    const float length = glm::distance(sight, eye);
    const std::optional<Vec3> clear = Obstruction(car, eye);
    return clear && length > 1e-4f ? glm::distance(sight, *clear) / length : 1.0f;
}

float Vexo_Camera::WantedRaise(Vexo_CarControllerV4& car, const Vec3& wanted) const {
    if (!useOcclusion) {
        return 0.0f;
    }
    const float radius = NearPlaneReach();
    const Vec3 sight = SightPoint(car, radius);
    float lower = ClearShare(car, sight, wanted);
    if (lower >= ClearEnough) {
        return 0.0f;
    }
    // Over walls, cars and slopes; not over posts and trunks, which the camera passes beside, and whose lamps, signs
    // and crowns it would rise into.
    const Vec3 way = wanted - sight;
    const float length = glm::length(way);
    const std::optional<CastHit> hit =
        length > 1e-4f ? Physics::CastSphere({sight, way / length}, radius, length,
                                             {.layers = occlusionLayerMask, .ignoredBody = &car.Rigid()})
                       : std::nullopt;
    const Vec3 size = hit && hit->collider ? hit->collider->WorldBounds().Size() : Vec3(0.0f);
    if (std::max(size.x, size.z) < BroadestPost) {
        return 0.0f;
    }
    // The lowest height from which the way is free, between the two heights tried that it lies between. Where there is
    // none, under a deck, a roof or a tree's crown, it stays down: part way up it would look into what is over it.
    for (float raise = RaiseStep; raise <= HighestRaise + 1e-3f; raise += RaiseStep) {
        const float share = ClearShare(car, sight, Raised(sight, wanted, raise));
        if (share >= ClearEnough) {
            return raise - RaiseStep * (share - ClearEnough) / std::max(share - lower, 1e-3f);
        }
        lower = share;
    }
    return 0.0f;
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
