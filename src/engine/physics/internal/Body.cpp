/*
 * Measures a body's centre and inertia from its fixtures, and moves it through a step.
 * `Accelerate` has to run before `Advance`, which uses up the target that gives a kinematic body
 * its velocity. Velocities belong to the centre of mass but the pose to the object, so the code
 * converts between the two wherever the body turns.
 */
#include "engine/physics/internal/Body.h"

#include "engine/physics/internal/Fixture.h"

namespace tolvane::sim {

namespace {

constexpr float MaxSpeed = 500.0f; // m/s

/// About X, Y and Z, of one kilogram at this offset.
Vec3 PointInertia(const Vec3& offset) {
    const Vec3 squared = offset * offset;
    return {squared.y + squared.z, squared.x + squared.z, squared.x + squared.y};
}

Quat Turn(const Vec3& radians) {
    const float angle = glm::length(radians);
    return angle > 1e-9f ? glm::angleAxis(angle, radians / angle) : math::Identity;
}

Vec3 RadiansOf(Quat turn) {
    // A quaternion and its negative are the same turn; a positive w picks the short way, so 350
    // degrees reads as -10.
    turn = turn.w < 0.0f ? -turn : turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    return sine > 1e-7f ? axis * (2.0f * std::atan2(sine, turn.w) / sine) : math::Zero;
}

} // namespace

Vec3 Body::SpinFrom(const Vec3& angularImpulse) const {
    // The inertia lies along the body's axes, so the impulse is turned into them, divided and
    // turned back.
    return pose.rotation * ((math::Inverse(pose.rotation) * angularImpulse) / (unitInertia * Mass()));
}

void Body::MeasureShape() {
    float volume = 0.0f;
    Vec3 moment;
    Vec3 inertia;
    for (const Fixture* fixture : fixtures) {
        if (!fixture->trigger) {
            const Bounds box = fixture->shape.BoundsAt(fixture->local);
            // At least 1 cm a side, so a flat fixture still has volume and counts.
            const Vec3 size = glm::max(box.Size(), 0.01f);
            const float share = size.x * size.y * size.z;
            volume += share;
            moment += box.Center() * share;
            // A box's own inertia plus that of its offset, about the object's origin; the shift to
            // the common centre is taken off after the loop.
            inertia += (PointInertia(size) / 12.0f + PointInertia(box.Center())) * share;
        }
    }
    shapeCenter = volume > 0.0f ? moment / volume : math::Zero;
    unitInertia = volume > 0.0f ? glm::max(inertia / volume - PointInertia(shapeCenter), 1e-3f) : Vec3(0.1f);
    massIsStale = false;
}

void Body::Accelerate(const Vec3& gravity, float dt) {
    if (kinematic) {
        const Pose goal = target.value_or(pose);
        // A glide of 0.1 m in 0.02 s gives 5 m/s; without a target the velocity is zero.
        velocity = (goal.TransformPoint(LocalCenter()) - Center()) / dt;
        angularVelocity = RadiansOf(goal.rotation * math::Inverse(pose.rotation)) / dt;
    } else {
        velocity += (parameters->useGravity ? acceleration + gravity : acceleration) * dt;
        angularVelocity += angularAcceleration * dt;
        // Held at zero, since a drag of 100 over 0.02 s would otherwise give a factor of -1 and
        // reverse the motion.
        velocity *= std::max(0.0f, 1.0f - parameters->drag * dt);
        angularVelocity *= std::max(0.0f, 1.0f - parameters->angularDrag * dt);
    }
    // Emptied so that a force acts for one step.
    acceleration = angularAcceleration = math::Zero;
}

void Body::Advance(float dt) {
    if (kinematic) {
        pose = std::exchange(target, std::nullopt).value_or(pose);
        return;
    }
    if (!math::IsFinite(velocity) || !math::IsFinite(angularVelocity)) {
        velocity = angularVelocity = math::Zero;
    }
    velocity = math::ClampLength(velocity, MaxSpeed);
    angularVelocity = math::ClampLength(angularVelocity, parameters->maxAngularVelocity);

    // Summed before it meets the position, whose rounding far from the origin would otherwise make a parked body creep.
    const Quat rotation = glm::normalize(Turn(angularVelocity * dt) * pose.rotation);
    // The bracket moves the object's origin so that turning leaves the centre of mass in place.
    pose.position += velocity * dt + (pose.rotation * LocalCenter() - rotation * LocalCenter());
    pose.rotation = rotation;
}

} // namespace tolvane::sim
