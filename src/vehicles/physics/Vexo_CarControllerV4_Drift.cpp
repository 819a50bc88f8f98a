#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

void Vexo_CarControllerV4::DetectDrift() {
    float slip = 0.0f;
    if (RearLeftWheelCollider && RearRightWheelCollider) {
        slip =
            (RearLeftWheelCollider->wheelSlipAmountSideways + RearRightWheelCollider->wheelSlipAmountSideways) / 2.0f;
    }
    driftingNow = std::abs(slip) > 0.25f;
    driftAngle = driftingNow && speed > 10.0f ? 0.75f * slip : 0.0f;

    if (driftingNow && IsDriftBehaviorActive()) {
        // The frames' pushes add up until the next step. Each counts for its length, measured in frames of 1/60 s, so
        // that neither a pause nor a fast display makes them stronger.
        const float frames = Time::Delta() * 60.0f;
        const float throttle = std::min(brakeInput > 0.0f ? 0.0f : 0.3f, EngineThrottle());
        const float push = math::Clamp01(speed / 150.0f) * 5.0f * throttle;
        Rigid().AddLocalForce(math::Forward * (push * frames), PushKind::Acceleration);
    }
}

void Vexo_CarControllerV4::ApplyDriftAssists() {
    if (const Vec3 velocity = LocalVelocity(); IsDriftBehaviorActive() && velocity.z >= 1.0f) {
        const float slipAngle = math::Yaw(velocity);
        PushIntoDrift(slipAngle);
        PullAroundCorner(slipAngle);
        DampDriftYaw(slipAngle);
    }
}

/// Yaws the car the way it is steered until it slides.
void Vexo_CarControllerV4::PushIntoDrift(float slipAngle) {
    if (speed >= driftEntryMinSpeed && std::abs(steerInput) >= 0.1f) {
        const float fade = math::InverseLerp(driftEntryFadeStartAngle, driftEntryFadeEndAngle, std::abs(slipAngle));
        Rigid().AddLocalTorque(math::Up * ((1.0f - fade) * steerInput * driftEntryYawPush), PushKind::Acceleration);
    }
}

/// Under throttle, bends the path of a sliding car towards where it points.
void Vexo_CarControllerV4::PullAroundCorner(float slipAngle) {
    const float share = math::InverseLerp(driftCornerPullStartAngle, driftCornerPullFullAngle, std::abs(slipAngle));
    const Vec3 travel = math::Normalized(math::Flat(Rigid().Velocity()));
    const Vec3 heading = math::Normalized(math::Flat(Rigid().GetPose().Forward()));
    const Vec3 across = heading - travel * glm::dot(travel, heading);
    if (speed >= driftCornerPullMinSpeed && travel != math::Zero && math::LengthSquared(across) >= 1e-4f) {
        const float pull = share * driftCornerPullAcceleration * math::Clamp01(throttleInput);
        Rigid().AddForce(glm::normalize(across) * pull, PushKind::Acceleration);
    }
}

/// Damps the yaw while it turns the nose towards the direction of travel.
void Vexo_CarControllerV4::DampDriftYaw(float slipAngle) {
    const float yawRate = LocalYawRate();
    if (driftRecenterDamping > 0.0f && speed >= 20.0f && std::abs(slipAngle) >= 3.0f && slipAngle * yawRate > 0.0f) {
        const float share = math::Clamp01((std::abs(slipAngle) - 5.0f) / 10.0f);
        Rigid().AddLocalTorque(math::Up * (share * driftRecenterDamping * -yawRate), PushKind::Acceleration);
    }
}

} // namespace tolvane
