/*
 * Steadies the car through its steering, forces on its body and the grip of its front tyres. In a
 * physics step UpdateSteerAngle runs before the wheels are commanded, the anti-roll bars after
 * that, and the helpers once isGrounded is fresh. They act on one shared rigid body and take their
 * cues from the wheels' slip, their ground contact and the car's yaw.
 */
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

/// 0 compressed, 1 extended or in the air.
float Travel(const Vexo_WheelCollider& wheel) {
    const CastWheel& cast = wheel.WheelCollider();
    if (!cast.IsGrounded()) {
        return 1.0f;
    }
    // The hit's depth below the wheel, less the radius, is the spring's length: 0.45 m deep with a
    // 0.35 m radius and 0.2 m of travel gives 0.5.
    const float depth = -wheel.GetTransform().InverseTransformPoint(cast.GroundHit()->point).y;
    return (depth - cast.radius) / cast.suspension.distance;
}

void ApplyAntiRollBar(RigidBody& body, const Vexo_WheelCollider& first, const Vexo_WheelCollider& second,
                      float stiffness) {
    if (!first.Object().IsActiveInHierarchy() || !second.Object().IsActiveInHierarchy()) {
        return;
    }
    // Travels of 0.8 and 0.3 at 1000 N give 500 N: the first, more extended corner is pushed down
    // and the second lifted. A wheel in the air counts as 1 but takes no force itself.
    const float force = (Travel(first) - Travel(second)) * stiffness;
    for (const auto& [wheel, lift] : {std::pair(&first, -force), std::pair(&second, force)}) {
        if (wheel->WheelCollider().IsGrounded()) {
            body.AddForceAt(wheel->GetTransform().Up() * lift, wheel->GetTransform().Position());
        }
    }
}

} // namespace

void Vexo_CarControllerV4::UpdateSteerAngle() {
    if (steeringType == SteeringType::Constant || IsDriftBehaviorActive()) {
        steerAngle = orgSteerAngle;
    } else if (steeringType == SteeringType::Simple) {
        // With 40 degrees falling to 5 at 120 km/h, 60 km/h gives 22.5. The max() keeps a speed
        // setting of 0 from dividing by zero.
        steerAngle =
            math::Lerp(orgSteerAngle, highspeedsteerAngle, speed / std::max(highspeedsteerAngleAtspeed, 0.001f));
    } else {
        steerAngle = steerAngleCurve.Evaluate(speed);
    }
}

void Vexo_CarControllerV4::LimitAndCounterSteer() {
    if (useSteeringLimiter) {
        const auto& wheels = AllWheelColliders();
        float meanSlip = 0.0f;
        for (const Ref<Vexo_WheelCollider>& wheel : wheels) {
            meanSlip += wheel->wheelSlipAmountSideways / static_cast<float>(wheels.size());
        }
        const float limit = math::Clamp(1.0f - std::abs(meanSlip), -1.0f, 1.0f);
        // A mean slip of 0.3 leaves the driver -0.7..0.7. Past 1 the limit turns negative and the
        // driver is overruled: a slip of 1.4 steers 0.4, with the sign of the slip.
        steerInput = limit > 0.0f ? math::Clamp(steerInput, -limit, limit) : -math::Sign(meanSlip) * limit;
    }
    if (useCounterSteering) {
        counterSteerInput = counterSteeringFactor * driftAngle;
    }
}

void Vexo_CarControllerV4::ApplyAntiRollBars() {
    if (HasMainWheels()) {
        ApplyAntiRollBar(Rigid(), *FrontLeftWheelCollider, *FrontRightWheelCollider, antiRollFrontHorizontal);
        ApplyAntiRollBar(Rigid(), *RearLeftWheelCollider, *RearRightWheelCollider, antiRollRearHorizontal);
        ApplyAntiRollBar(Rigid(), *FrontLeftWheelCollider, *RearLeftWheelCollider, antiRollVertical);
        ApplyAntiRollBar(Rigid(), *FrontRightWheelCollider, *RearRightWheelCollider, antiRollVertical);
    }
}

/// Yaws the car towards the rate that the steering asks for, and lets its path follow part of each turn.
void Vexo_CarControllerV4::ApplySteeringHelper() {
    if (!steeringHelper || !isGrounded || !FrontLeftWheelCollider) {
        return;
    }
    if (!_velocityDirection) {
        _velocityDirection = math::Identity;
        return;
    }
    if (!std::ranges::all_of(AllWheelColliders(), &Vexo_WheelCollider::isGrounded)) {
        return;
    }
    RigidBody& body = Rigid();
    const float forwardSpeed = LocalVelocity().z;
    velocityAngle = body.AngularVelocity().y * math::Clamp(forwardSpeed, -1.0f, 1.0f) * math::RadToDeg;
    const Quat turning = math::AngleAxis(math::Clamp(velocityAngle / 3.0f, -45.0f, 45.0f), math::Up);
    _velocityDirection = math::Lerp(*_velocityDirection, turning, Time::PhysicsStep * 20.0f);

    const Quat steering = math::AngleAxis(FrontLeftWheelCollider->WheelCollider().steerAngle, math::Up);
    // Angle() gives no sign. Both rotations are about Up, so comparing their y tells which one is
    // turned further.
    const float error =
        math::Angle(steering, *_velocityDirection) * (steering.y > _velocityDirection->y ? 1.0f : -1.0f);
    // An error of 20 degrees at 10 m/s or more adds 20 * 10 / 1000 * 0.1 = 0.02 rad/s in a step,
    // whatever the car's mass.
    const float yawChange = error * math::Clamp(forwardSpeed, -10.0f, 10.0f) / 1000.0f * steerHelperAngularVelStrength;
    body.AddLocalTorque(math::Up * yawChange, PushKind::VelocityChange);

    const float yaw = GetTransform().EulerAngles().y;
    // Yaw passing from 359 to 1 reads as a turn of -358, and steps skipped by the returns above
    // can leave a large jump; the limit of 10 degrees ignores both.
    if (const float turn = yaw - std::exchange(oldRotation, yaw); std::abs(turn) < 10.0f) {
        body.SetVelocity(math::AngleAxis(turn * steerHelperLinearVelStrength * 0.5f, math::Up) * body.Velocity());
    }
}

/// A front tyre that is steered against a slide grips less, so that it cannot snap the car back.
void Vexo_CarControllerV4::ApplyTractionHelper() {
    if (!tractionHelper || !isGrounded || !FrontLeftWheelCollider || !FrontRightWheelCollider) {
        return;
    }
    const Pose pose = Rigid().GetPose();
    const Vec3 travel = math::Normalized(math::ProjectOnPlane(Rigid().Velocity(), pose.Up()));
    // Clamped because rounding can carry the product just past 1, where asin gives NaN.
    angle = std::asin(math::Clamp(glm::dot(glm::cross(travel, pose.Forward()), pose.Up()), -1.0f, 1.0f));
    angularVelo = Rigid().AngularVelocity().y;
    const float relief = math::Clamp01(tractionHelperStrength * std::abs(angularVelo));
    for (Vexo_WheelCollider* wheel : {FrontLeftWheelCollider.Get(), FrontRightWheelCollider.Get()}) {
        // Opposite signs mean that the wheel is steered back towards the direction of travel. At 2
        // rad/s and a strength of 0.1 its stiffness is then 0.8.
        wheel->tractionHelpedSidewaysStiffness =
            angle * wheel->WheelCollider().steerAngle < 0.0f ? 1.0f - relief : 1.0f;
    }
}

void Vexo_CarControllerV4::DetectUnderAndOversteer() {
    if (!ESP || ESPBroken) {
        frontSlip = rearSlip = 0.0f;
        underSteering = overSteering = ESPAct = false;
    } else if (HasMainWheels()) {
        // The slips keep their signs, so opposed ones cancel: 0.3 and 0.25 pass a threshold of
        // 0.5, 0.3 and -0.25 do not.
        frontSlip = FrontLeftWheelCollider->wheelSlipAmountSideways + FrontRightWheelCollider->wheelSlipAmountSideways;
        rearSlip = RearLeftWheelCollider->wheelSlipAmountSideways + RearRightWheelCollider->wheelSlipAmountSideways;
        underSteering = std::abs(frontSlip) >= ESPThreshold;
        overSteering = std::abs(rearSlip) >= ESPThreshold;
        ESPAct = underSteering || overSteering;
    }
}

void Vexo_CarControllerV4::ApplySteeringTorque() {
    if (const Vexo_Settings::BehaviorType* preset = Behavior(); preset && preset->applyRelativeTorque && isGrounded) {
        // Reads the steering from the input record, not the shaped steerInput, so the limiter's
        // cut to steerInput doesn't weaken this yaw. The sign of the forward speed turns it round
        // in reverse.
        const float yaw = 1.5f * inputs->steerInput * math::Sign(LocalVelocity().z);
        Rigid().AddLocalTorque(math::Up * yaw, PushKind::Acceleration);
    }
}

} // namespace tolvane
