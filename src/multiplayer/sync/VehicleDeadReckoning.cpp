/*
 * Draws a remote car smoothly between and beyond the poses that arrive for it. Step first checks
 * its input, then picks a target: the last one when frozen or stale, the raw pose when standing,
 * otherwise a pose extrapolated over the age of the data. A spring then pulls the rendered
 * position towards that target and a damper the rotation, both limited in speed, while errors too
 * large to blend are jumped. The rendered pose, spring velocity, last target, teleport key and
 * stationary flag carry over from step to step; the tuning is shared by all cars.
 */
#include "multiplayer/sync/VehicleDeadReckoning.h"

#include "engine/core/GameStatic.h"
#include "multiplayer/session/MultiplayerConfig.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// The proximity position counts only when there is one, so an unset value cannot reject the input.
bool IsFinite(const VehicleDeadReckoning::Input& input) {
    return math::IsFinite(input.RawPosition) && math::IsFinite(input.RawRotation) && math::IsFinite(input.Velocity) &&
           math::IsFinite(input.AngularVelocity) && std::isfinite(input.AgeSeconds) &&
           (!input.HasProximityTarget || math::IsFinite(input.ProximityTargetPosition));
}

struct Loaded {
    VehicleDeadReckoning::TuningData tuning;
    bool loaded = false;
};

Loaded& LoadedTuning() {
    static GameStatic<Loaded> tuning; // read again whenever the game starts
    return *tuning;
}

} // namespace

const VehicleDeadReckoning::TuningData& VehicleDeadReckoning::Tuning() {
    if (!LoadedTuning().loaded) {
        ReloadTuning();
    }
    return LoadedTuning().tuning;
}

// The values are matched by position, so their order must follow the fields of TuningData. Without
// a config the defaults stay and still count as loaded, so Tuning() does not look again until a
// reload or reset.
void VehicleDeadReckoning::ReloadTuning() {
    TuningData tuning;
    if (const auto c = MultiplayerConfig::Instance()) {
        tuning = {c->deadReckoningEnabled,      c->drMaxExtrapolationSeconds,    c->drExtrapolationBias,
                  c->drStaleFreezeSeconds,      c->drStaleVelocityHalfLife,      c->drStationaryEnterSpeed,
                  c->drStationaryExitSpeed,     c->drStationaryAngularThreshold, c->drDriftPathCurvatureFactor,
                  c->drBrakeExtrapolationScale, c->drGroundVerticalSlopeFactor,  c->drMaxRotationExtrapolationSeconds,
                  c->drPositionHalfLifeSmall,   c->drPositionHalfLifeLarge,      c->drSmallErrorMeters,
                  c->drLargeErrorMeters,        c->drRotationHalfLife,           c->drMaxRotationCorrectionRate,
                  c->drCorrectionSpeedFactor,   c->drCorrectionSpeedBonus,       c->drSnapBaseDistance,
                  c->drSnapSpeedFactor,         c->drProximityDampNear,          c->drProximityDampFar};
    }
    LoadedTuning() = {tuning, true};
}

void VehicleDeadReckoning::SetTuning(const TuningData& tuning) {
    LoadedTuning() = {tuning, true};
}

void VehicleDeadReckoning::ResetStatics() {
    LoadedTuning() = {};
}

// Places the car without blending and lets the spring start at the given velocity, so that it does
// not have to pick up speed first. Below 0.5 m/s (0.25 squared) the car counts as standing.
void VehicleDeadReckoning::SnapTo(std::uint32_t teleportKey, const Vec3& position, const Quat& rotation,
                                  const Vec3& velocity) {
    RenderPosition = _lastTargetPosition = position;
    RenderRotation = _lastTargetRotation = rotation;
    _lastTeleportKey = teleportKey;
    _springVelocity = velocity;
    _initialized = true;
    _stationary = math::LengthSquared(velocity) < 0.25f;
    SignedSpeedMs = glm::dot(velocity, rotation * math::Forward);
}

void VehicleDeadReckoning::Step(const Input& input, float deltaTime) {
    // Bad input leaves the last drawn pose untouched.
    if (!IsFinite(input) || !std::isfinite(deltaTime)) {
        return;
    }
    if (!_initialized || deltaTime > DiscontinuityDeltaTime || input.TeleportKey != _lastTeleportKey) {
        SnapTo(input.TeleportKey, input.RawPosition, input.RawRotation, input.Velocity);
        return;
    }
    const TuningData& tuning = Tuning();
    const float speed = glm::length(input.Velocity);
    UpdateStationaryLock(speed, input.AngularVelocity, tuning);

    Target target;
    if (input.Freeze || input.AgeSeconds > tuning.StaleFreezeSeconds) {
        // With no target velocity the spring comes to rest at the last target instead of running
        // on.
        target = {_lastTargetPosition, _lastTargetRotation, math::Zero};
    } else if (!_stationary) {
        target = ComputeExtrapolatedTarget(input, tuning);
    } else {
        // A standing car is not extrapolated, so small leftover velocities do not make it creep.
        target = {input.RawPosition, input.RawRotation, math::Zero};
    }
    _lastTargetPosition = target.position;
    _lastTargetRotation = target.rotation;

    const float error = glm::distance(RenderPosition, target.position);
    // A fast car is allowed more error before it jumps: with a base of 5 m and a factor of 0.5, a
    // car at 10 m/s jumps beyond 10 m.
    if (error > tuning.SnapBaseDistance + speed * tuning.SnapSpeedFactor) {
        SnapTo(input.TeleportKey, target.position, target.rotation, target.velocity);
        return;
    }
    const float dt = std::min(deltaTime, MaxStepDeltaTime);
    StepPositionSpring(tuning, target.position, target.velocity, error, speed, dt);
    StepRotationDamper(target.rotation, dt, tuning);
    // Taken after both steps, since it needs the new velocity and the new heading; negative when
    // the car moves backwards.
    SignedSpeedMs = glm::dot(_springVelocity, RenderRotation * math::Forward);
}

// Entering needs low speed and little rotation, leaving only speed above the exit limit. With the
// exit limit above the enter limit, a speed that wavers between them does not flip the state.
void VehicleDeadReckoning::UpdateStationaryLock(float speed, const Vec3& angularVelocity, const TuningData& tuning) {
    if (_stationary) {
        _stationary = speed <= tuning.StationaryExitSpeed;
    } else {
        _stationary = speed < tuning.StationaryEnterSpeed &&
                      math::LengthSquared(angularVelocity) < math::Square(tuning.StationaryAngularThreshold);
    }
}

VehicleDeadReckoning::Target VehicleDeadReckoning::ComputeExtrapolatedTarget(const Input& input,
                                                                             const TuningData& tuning) {
    const Vec3& v = input.Velocity;
    const Vec3& w = input.AngularVelocity;
    const float horizon = std::min(input.AgeSeconds, tuning.MaxExtrapolationSeconds);
    float scale = (input.StateFlags & FlagBrake) != 0 ? tuning.BrakeExtrapolationScale : 1.0f;
    if (input.HasProximityTarget) {
        const float d = glm::distance(input.RawPosition, input.ProximityTargetPosition);
        const float near = tuning.ProximityDampNear;
        const float far = tuning.ProximityDampFar;
        // Fades the extrapolation out near the other object: with near 2 and far 10, a distance of
        // 4 leaves a quarter of it. Equal limits would divide by zero and give none.
        scale *= near == far ? 0.0f : math::Clamp01((d - near) / (far - near));
    }

    const bool airborneFlag = (input.StateFlags & FlagAirborne) != 0;
    const bool drifting = (input.StateFlags & FlagDrift) != 0 && !airborneFlag;
    const bool airborne = !drifting && airborneFlag;
    // In the air the path does not bend, however the car rotates.
    const float curvature = drifting ? tuning.DriftPathCurvatureFactor : (airborne ? 0.0f : 1.0f);

    const float tau = horizon * scale;
    const float yawRate = curvature * w.y;
    const float theta = tau * yawRate;
    // The arc below divides by the yaw rate, so a turn close to zero takes the straight formula.
    const bool straight = theta >= -0.001f && theta <= 0.001f;
    float dx;
    float dz;
    if (straight) {
        dx = v.x * tau;
        dz = v.z * tau;
    } else {
        // Movement along a circle at constant yaw rate: 10 m/s along z, turning at 1 rad/s for 0.2
        // s, gives dx of about 0.20 and dz of about 1.99.
        dx = (v.x * std::sin(theta) + v.z * (1.0f - std::cos(theta))) / yawRate;
        dz = (v.z * std::sin(theta) - v.x * (1.0f - std::cos(theta))) / yawRate;
    }
    float dy;
    float vertical;
    if (airborne) {
        dy = v.y * tau - 0.5f * Gravity * tau * tau;
        vertical = v.y - Gravity * tau;
    } else {
        // On the ground the height may change only in proportion to the distance covered: 2 m with
        // a factor of 0.3 allows 0.6 m up or down.
        const float limit = std::sqrt(dx * dx + dz * dz) * tuning.GroundVerticalSlopeFactor;
        dy = std::clamp(v.y * tau, -limit, limit);
        vertical = 0.0f;
    }

    Target target;
    target.position = input.RawPosition + Vec3(dx, dy, dz);
    Vec3 horizontal = math::Flat(v);
    if (!straight) {
        // The velocity turns by the same angle as the path, so it points along the arc at its end.
        horizontal = math::AngleAxis(theta * math::RadToDeg, math::Up) * horizontal;
    }

    const float beyond = input.AgeSeconds - horizon;
    if (beyond > 0.0f && v.x * v.x + v.z * v.z > 0.0001f) {
        // Past the horizon the speed halves with each half-life, and the distance added is the sum
        // of that fading speed. At 10 m/s with a half-life of 0.5 s and 0.5 s beyond, f is 0.5
        // and, at full scale, about 3.6 m are added.
        const float lambda = Ln2 / std::max(tuning.StaleVelocityHalfLife, 0.001f);
        const float f = std::exp(-lambda * beyond);
        const float length = glm::length(horizontal);
        const Vec3 direction = length <= 0.00001f ? math::Zero : horizontal / length;
        target.position += direction * (scale * length * (1.0f - f) / lambda);
        horizontal *= f;
        vertical = 0.0f;
    }
    target.velocity = horizontal + math::Up * vertical;

    const float turnRate = glm::length(w);
    target.rotation =
        turnRate <= 0.0001f
            ? input.RawRotation
            : math::AngleAxis(turnRate * std::min(tau, tuning.MaxRotationExtrapolationSeconds) * math::RadToDeg,
                              w / turnRate) *
                  input.RawRotation;
    return target;
}

// A critically damped spring solved exactly over dt, so it closes in without swinging and stays
// stable on long frames. The half-life slides from the small to the large setting as the error
// grows.
void VehicleDeadReckoning::StepPositionSpring(const TuningData& tuning, const Vec3& targetPosition,
                                              const Vec3& targetVelocity, float error, float speed, float dt) {
    const float small = tuning.SmallErrorMeters;
    const float large = tuning.LargeErrorMeters;
    const float t = small == large ? 0.0f : math::Clamp01((error - small) / (large - small));
    const float halfLife =
        tuning.PositionHalfLifeSmall + (tuning.PositionHalfLifeLarge - tuning.PositionHalfLifeSmall) * t;
    const float y = 1.3862944f / std::max(halfLife, 0.0001f);
    const float e = std::exp(-y * dt);

    const Vec3& p = RenderPosition;
    const Vec3& u = _springVelocity;
    // Measured against where the target was at the start of the frame. A car already there at the
    // target's velocity gets j0 and j1 of zero and moves exactly with it, without lag.
    const Vec3 j0 = (p - targetPosition) + targetVelocity * dt;
    const Vec3 j1 = (u - targetVelocity) + j0 * y;
    Vec3 step = targetPosition + e * (j0 + j1 * dt) - p;
    Vec3 velocity = targetVelocity + e * ((u - targetVelocity) - j1 * y * dt);

    // In m/s: a bonus of 3 and a factor of 0.5 allow 18 at a speed of 10, or 0.36 m in 0.02 s. The
    // bonus lets a standing car still be corrected.
    const float limit = tuning.CorrectionSpeedBonus + (1.0f + tuning.CorrectionSpeedFactor) * speed;
    const float stepLength = glm::length(step);
    if (stepLength > limit * dt) {
        step = stepLength <= 0.00001f ? math::Zero : step * (limit * dt / stepLength);
        velocity = math::ClampLength(velocity, limit);
    }
    // p and u refer to the members themselves, so both are written only after all the sums.
    RenderPosition = p + step;
    _springVelocity = velocity;
}

void VehicleDeadReckoning::StepRotationDamper(const Quat& targetRotation, float dt, const TuningData& tuning) {
    const float k = std::exp(-Ln2 * dt / std::max(tuning.RotationHalfLife, 0.0001f));
    const Quat candidate = math::Slerp(RenderRotation, targetRotation, 1.0f - k);
    // A quaternion and its negative are the same rotation, hence the absolute value; rounding
    // above 1 would make acos return NaN.
    const float c = std::min(std::abs(glm::dot(RenderRotation, candidate)), 1.0f);
    if (c > 0.999999f) {
        RenderRotation = candidate;
        return;
    }
    const float angle = 2.0f * std::acos(c) * math::RadToDeg;
    // Limits the turn per frame: at 90 degrees per second, 0.02 s allows 1.8 degrees, so a step of
    // 6 is cut to a fraction of 0.3.
    RenderRotation = angle == 0.0f ? candidate
                                   : math::Slerp(RenderRotation, candidate,
                                                 std::min(tuning.MaxRotationCorrectionRate * dt / angle, 1.0f));
}

} // namespace tolvane
