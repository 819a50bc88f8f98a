#include "engine/physics/internal/WheelSolver.h"

#include "engine/physics/internal/Body.h"

#include <algorithm>

namespace tolvane::sim {

namespace {

constexpr int Passes = 8;
constexpr float SlipSpeedFloor = 2.5f;     // m/s; slower than this, slip is measured against it
constexpr float HoldSpeed = 0.25f;         // m/s; slower than this, a tyre sticks
constexpr float SpinCoupling = 0.6f;       // how much a locked or spinning tyre loses its sense of direction
constexpr float RollingResistance = 0.01f; // of the load
constexpr float MaxLoadFactor = 3.0f;      // of the resting load; a landing must not glue the tyres down
constexpr float StopRecoverySpeed = 0.5f;  // m/s at which a wheel past its bump stop lifts the body
constexpr float DroopSpeed = 1.5f;         // m/s at which a wheel drops in the air

/// Spin inertia, and the damping, which acts like more of it in an implicit step.
float SpinInertia(const WheelParameters& wheel) {
    return std::max(0.5f * wheel.mass * math::Square(wheel.radius), 0.01f);
}

float DampedInertia(const WheelParameters& wheel, float dt) {
    return SpinInertia(wheel) + std::max(wheel.dampingRate, 0.0f) * dt;
}

float FreeSpin(const Wheel& wheel, float dt) {
    const WheelParameters& parameters = *wheel.parameters;
    return (wheel.spin * SpinInertia(parameters) + parameters.motorTorque * dt) / DampedInertia(parameters, dt);
}

/// Sliding speed per unit of impulse along the line from the origin through the curve at this sliding speed.
float Compliance(const FrictionCurve& curve, float sliding, float slipSpeed, float loadImpulse) {
    const float slip = std::max(sliding / slipSpeed, 1e-4f);
    return slip * slipSpeed / std::max(curve.Evaluate(slip) * loadImpulse, 1e-6f);
}

} // namespace

void WheelSolver::Solve(Body& body, float gravity, float dt) {
    _body = &body;
    _dt = dt;
    _rows.clear();
    for (Wheel* wheel : body.wheels) {
        if (body.teleported) {
            // Or a car that is set down at rest would leap off on the spin that its wheels had before.
            wheel->spin = glm::dot(body.velocity, (body.pose * wheel->mount).Forward()) / wheel->parameters->radius;
            wheel->contact = {};
        }
        if (wheel->ground.fixture) {
            _rows.push_back(Prepare(*wheel, gravity));
        } else {
            Hang(*wheel);
        }
    }
    for (Row& row : _rows) {
        row.springImpulse = row.wheel->contact.load * dt;
        Push(row.normal, row.springImpulse);
        Push(row.forward, row.wheel->contact.impulse.x);
        Push(row.sideways, row.wheel->contact.impulse.y);
    }
    for (int pass = 0; pass < Passes; ++pass) {
        for (Row& row : _rows) {
            SolveSuspension(row);
        }
        for (Row& row : _rows) {
            SolveTyre(row);
        }
    }
    for (const Row& row : _rows) {
        Finish(row);
    }
}

WheelSolver::Axis WheelSolver::MakeAxis(const Vec3& point, const Vec3& direction, const Vec3& groundVelocity) const {
    const Vec3 lever = glm::cross(point - _body->Center(), direction);
    const Vec3 spin = _body->SpinFrom(lever);
    return {direction, lever, spin, 1.0f / _body->Mass() + glm::dot(lever, spin), glm::dot(groundVelocity, direction)};
}

float WheelSolver::Speed(const Axis& axis) const {
    return glm::dot(_body->velocity, axis.direction) + glm::dot(_body->angularVelocity, axis.lever) - axis.groundSpeed;
}

void WheelSolver::Push(const Axis& axis, float impulse) {
    _body->velocity += axis.direction * (impulse / _body->Mass());
    _body->angularVelocity += axis.spin * impulse;
}

/// The wheel's share of the body, as a lever between the axles divides it.
float WheelSolver::SprungMass(const Wheel& wheel) const {
    const auto count = static_cast<float>(_body->wheels.size());
    float middle = 0.0f;
    for (const Wheel* other : _body->wheels) {
        middle += other->mount.position.z / count;
    }
    float spread = 0.0f;
    for (const Wheel* other : _body->wheels) {
        spread += math::Square(other->mount.position.z - middle);
    }
    const float bias = (_body->LocalCenter().z - middle) * (wheel.mount.position.z - middle) / std::max(spread, 1e-3f);
    return _body->Mass() * std::max(1.0f / count + bias, 0.05f / count);
}

/// How much faster the hub seems to close in on the ground along its normal than it will over the step.
///
/// Rolling over a slope, the hub climbs it as fast as the slope is steep, and the suspension and its stop must lift
/// the body as fast. But a ray that meets the face of a kerb or the edge of a step sees a slope that ends a few
/// centimetres on, and taken as a ramp it would throw the body up at the speed of a ramp. The ground where the hub will
/// be at the end of the step says how much of the climb is real; the rest is only the travel that the step used up.
float WheelSolver::UnsustainedClimb(const Wheel& wheel, const Vec3& up) const {
    const Wheel::Ground& ground = wheel.ground;
    const float slopeClimb = SlopeClimb(*_body, ground, up);
    if (slopeClimb <= 0.0f || !ground.distanceAhead) {
        return 0.0f;
    }
    const float climb = math::Clamp((ground.distance - *ground.distanceAhead) / _dt, 0.0f, slopeClimb);
    return glm::dot(ground.normal, up) * (slopeClimb - climb);
}

Vec3 WheelSolver::HubUp(const Body& body, const Wheel& wheel) {
    return body.pose.rotation * wheel.mount.rotation * math::AngleAxis(wheel.parameters->steerAngle, math::Up) *
           math::Up;
}

float WheelSolver::SlopeClimb(const Body& body, const Wheel::Ground& ground, const Vec3& up) {
    const Vec3 along = math::ProjectOnPlane(body.VelocityAt(ground.point) - ground.velocity, up);
    return -glm::dot(along, ground.normal) / glm::dot(ground.normal, up);
}

WheelSolver::Row WheelSolver::Prepare(Wheel& wheel, float gravity) const {
    const WheelParameters& parameters = *wheel.parameters;
    const WheelParameters::Suspension& suspension = parameters.suspension;
    const Wheel::Ground& ground = wheel.ground;

    const Quat steered = _body->pose.rotation * wheel.mount.rotation * math::AngleAxis(parameters.steerAngle, math::Up);
    const Vec3 forward = math::Normalized(glm::cross(steered * math::Right, ground.normal));
    const Vec3 pushPoint = ground.point + ground.normal * parameters.forceHeight;

    Row row{.wheel = &wheel,
            .normal = MakeAxis(ground.point, ground.normal, ground.velocity),
            .forward = MakeAxis(pushPoint, forward, ground.velocity),
            .sideways = MakeAxis(pushPoint, glm::cross(ground.normal, forward), ground.velocity),
            .travel = ground.distance - parameters.radius};
    row.normal.groundSpeed -= UnsustainedClimb(wheel, steered * math::Up);

    // The damper sees only the body's speed towards the ground, so the step of a kerb does not kick it.
    const float weight = SprungMass(wheel) * gravity;
    row.springImpulseAtRest = (weight + suspension.spring * (parameters.RestTravel() - row.travel)) * _dt;
    row.springResistance = std::max(suspension.spring * _dt + suspension.damper, 0.0f) * _dt;
    row.leastRise = std::min(-row.travel / _dt, StopRecoverySpeed);
    row.maxLoad = weight * MaxLoadFactor;

    row.freeSpin = FreeSpin(wheel, _dt);
    row.inertia = DampedInertia(parameters, _dt);
    row.slipSpeed = std::max(std::abs(Speed(row.forward)), SlipSpeedFloor);
    row.holding = std::max({std::abs(Speed(row.forward)), std::abs(Speed(row.sideways)),
                            std::abs(wheel.spin * parameters.radius)}) < HoldSpeed;
    return row;
}

float WheelSolver::Load(const Row& row) const {
    return std::min((row.springImpulse + row.stopImpulse) / _dt, row.maxLoad);
}

void WheelSolver::SolveSuspension(Row& row) {
    const float response = row.normal.response;
    const float unsprungRise = Speed(row.normal) - row.springImpulse * response;
    const float spring = std::max(0.0f, (row.springImpulseAtRest - row.springResistance * unsprungRise) /
                                            (1.0f + row.springResistance * response));
    Push(row.normal, spring - std::exchange(row.springImpulse, spring));

    const float stop = std::max(0.0f, row.stopImpulse + (row.leastRise - Speed(row.normal)) / response);
    Push(row.normal, stop - std::exchange(row.stopImpulse, stop));
}

void WheelSolver::SolveTyre(Row& row) {
    Wheel& wheel = *row.wheel;
    const WheelParameters& parameters = *wheel.parameters;
    const float radius = parameters.radius;
    const float loadImpulse = Load(row) * _dt;
    const Vec2 limit =
        glm::max(Vec2(parameters.forwardFriction.Peak(), parameters.sidewaysFriction.Peak()) * loadImpulse, 1e-6f);
    const Vec2 speed(Speed(row.forward), Speed(row.sideways));
    const Vec2 freeSpeed = speed - wheel.contact.impulse * Vec2(row.forward.response, row.sideways.response);

    Vec2 softness(row.forward.response, row.sideways.response);
    if (!row.holding) {
        const float spinning = std::abs(wheel.spin * radius - speed.x);
        const float sliding = std::max(std::abs(speed.y), spinning * SpinCoupling);
        softness.x += Compliance(parameters.forwardFriction, spinning, row.slipSpeed, loadImpulse);
        softness.y += Compliance(parameters.sidewaysFriction, sliding, row.slipSpeed, loadImpulse);
    }

    // The wheel stands if the brake can hold it against the road; otherwise it turns against the whole brake.
    const float brakeSpin =
        (std::abs(parameters.brakeTorque) * _dt + RollingResistance * loadImpulse * radius) / row.inertia;
    const auto unbrakedSpin = [&](float impulse) { return row.freeSpin - impulse * radius / row.inertia; };
    Vec2 impulse = glm::clamp(-freeSpeed / softness, -limit, limit);
    if (const float excess = unbrakedSpin(impulse.x); std::abs(excess) > brakeSpin) {
        const float rimSpeed = (row.freeSpin - math::Sign(excess) * brakeSpin) * radius;
        impulse.x = (rimSpeed - freeSpeed.x) / (softness.x + radius * radius / row.inertia);
        impulse.x = math::Clamp(impulse.x, -limit.x, limit.x);
    }
    impulse /= std::max(glm::length(impulse / limit), 1.0f);

    wheel.spin = math::MoveTowards(unbrakedSpin(impulse.x), 0.0f, brakeSpin);
    Push(row.forward, impulse.x - wheel.contact.impulse.x);
    Push(row.sideways, impulse.y - wheel.contact.impulse.y);
    wheel.contact.impulse = impulse;
}

void WheelSolver::Finish(const Row& row) const {
    Wheel& wheel = *row.wheel;
    Wheel::Contact& contact = wheel.contact;
    const float forwardSpeed = Speed(row.forward);
    const float sidewaysSpeed = Speed(row.sideways);
    contact.forward = row.forward.direction;
    contact.sideways = row.sideways.direction;
    contact.load = Load(row);
    contact.forwardSlip = (wheel.spin * wheel.parameters->radius - forwardSpeed) / row.slipSpeed;
    contact.sidewaysSlip = sidewaysSpeed / row.slipSpeed;

    // What is reported belongs to the pose at the end of the step, which at speed lies metres ahead.
    wheel.ground.point += math::ProjectOnPlane(_body->VelocityAt(wheel.ground.point), wheel.ground.normal) * _dt;
    wheel.previousTravel = std::max(row.travel, 0.0f);
    wheel.travel = math::Clamp(row.travel + Speed(row.normal) * _dt, 0.0f, wheel.parameters->suspension.distance);
}

void WheelSolver::Hang(Wheel& wheel) const {
    const WheelParameters& parameters = *wheel.parameters;
    const float brakeSpin = std::abs(parameters.brakeTorque) * _dt / DampedInertia(parameters, _dt);
    wheel.spin = math::MoveTowards(FreeSpin(wheel, _dt), 0.0f, brakeSpin);
    wheel.contact = {};
    wheel.previousTravel = wheel.travel;
    wheel.travel = math::MoveTowards(wheel.travel, parameters.suspension.distance, DroopSpeed * _dt);
}

} // namespace tolvane::sim
