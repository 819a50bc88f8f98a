/*
 * Moves one car body in three ways: gliding as a kinematic body, steered by velocity so that it
 * can be hit, or loose under physics. A collision in the second state starts the third, which
 * lasts until Recover or Appear.
 */
#include "services/traffic/TrafficCar.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {
namespace {

constexpr float ShockSeconds = 3.0f; // before a driver who was hit thinks of driving on
constexpr float RestingSpeed = 0.2f; // m/s

} // namespace

void TrafficCar::Appear(const Pose& pose) {
    SetLoose(false);
    body->SetKinematic(true);
    GetTransform().SetPose(pose);
    Object().SetActive(true);
}

void TrafficCar::DriveTo(const Pose& pose, bool canBeHit) {
    if (body->IsKinematic() == canBeHit) {
        body->SetKinematic(!canBeHit);
    }
    if (!canBeHit) {
        body->MoveTo(pose);
        return;
    }
    const Quat turn = pose.rotation * math::Inverse(body->Rotation());
    body->SetVelocity((pose.TransformPoint(centerOfMass) - body->WorldCenterOfMass()) / Time::PhysicsStep);
    // For a small turn, twice the quaternion's vector part is about the angle in radians, and the
    // sign of w picks the shorter way round.
    body->SetAngularVelocity(Vec3(turn.x, turn.y, turn.z) * (2.0f * math::Sign(turn.w) / Time::PhysicsStep));
}

bool TrafficCar::HasSettled() const {
    return _loose && Time::Now() - _knockedAt > ShockSeconds && glm::length(body->Velocity()) < RestingSpeed;
}

void TrafficCar::OnCreate() {
    body->SetCenterOfMass(centerOfMass);
}

void TrafficCar::OnCollisionEnter(const Collision&) {
    // Later blows don't restart the wait in HasSettled, which counts from the first.
    if (!_loose && !body->IsKinematic()) {
        SetLoose(true);
        _knockedAt = Time::Now();
    }
}

void TrafficCar::SetLoose(bool loose) {
    _loose = loose;
    body->useGravity = loose;
    for (const Ref<Collider>& tyre : tyres) {
        tyre->SetEnabled(loose);
    }
}

} // namespace tolvane
