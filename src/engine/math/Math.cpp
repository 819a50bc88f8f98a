/*
 * Computes the scalar, vector and rotation helpers behind the header's longer declarations.
 * Templates in the unnamed namespace do the work that the float, Vec2 and Vec3 overloads share.
 * Vectors too short to have a direction become zero, and the rotation functions test for that or
 * let it lead to the identity. Rotations are expected to have unit length, because Inverse only
 * conjugates. Nothing is remembered between calls: the velocity of SmoothDamp lives with the
 * caller.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace tolvane::math {
namespace {

constexpr float ShortestDirection = 1e-5f;

template <class V>
V NormalizedOrZero(const V& v) {
    const float length = glm::length(v);
    // A NaN length fails this test too, and gives zero.
    return length > ShortestDirection ? v / length : V(0.0f);
}

template <class V>
V Shorten(const V& v, float maxLength) {
    const float length = glm::length(v);
    // An infinite maxLength never shortens. The zero test matters only for a negative limit, where
    // a zero vector would divide by zero.
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

template <class V>
V Approach(const V& current, const V& target, float maxDistance) {
    const float distance = glm::distance(current, target);
    // Returning target itself makes arrival exact, with no rounding left over. A negative
    // maxDistance moves away from it.
    return distance <= maxDistance || distance == 0.0f ? target
                                                       : current + (target - current) * (maxDistance / distance);
}

/// The exact solution of the critically damped spring over one step.
template <class V>
V Damp(const V& current, const V& target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Velocity is left alone, so a paused frame does not disturb the motion.
    if (deltaTime <= 0.0f) {
        return current;
    }
    // Keeps the frequency finite when smoothTime is zero.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float frequency = 2.0f / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // Limits speed by pulling the target nearer: maxSpeed 10 and smoothTime 0.5 leave at most 5
    // units. From here `current - offset` is the target being approached.
    const V offset = Shorten(current - target, maxSpeed * smoothTime);
    const V drift = (velocity + offset * frequency) * deltaTime;
    const V next = current - offset + (offset + drift) * decay;
    // A positive dot product means the step went past the real target, so it stops there instead
    // of swinging back.
    if (glm::dot(target - current, next - target) > 0.0f) {
        velocity = V(0.0f);
        return target;
    }
    // The derivative of the same solution, which lets the next call continue smoothly.
    velocity = (velocity - drift * frequency) * decay;
    return next;
}

// Hashes a whole-number corner into a gradient with parts in -1..1, then takes its dot product
// with the way to the point. Neighbouring cells get the same gradient for a shared corner, which
// keeps the noise continuous.
float LatticeSlope(const Vec2& corner, const Vec2& point) {
    auto hash = static_cast<std::uint32_t>(TruncateToInt(corner.x)) * 0x9E3779B1u ^
                static_cast<std::uint32_t>(TruncateToInt(corner.y)) * 0x85EBCA77u;
    hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
    const Vec2 gradient(static_cast<float>((hash >> 12) & 0xFF), static_cast<float>(hash >> 24));
    return glm::dot(gradient / 127.5f - 1.0f, point - corner);
}

Vec3 AnyPerpendicular(const Vec3& direction) {
    // Crossing with a nearly parallel axis would leave almost nothing to normalize, so Up takes
    // over near the z axis.
    return glm::normalize(glm::cross(std::abs(direction.z) < 0.9f ? Forward : Up, direction));
}

} // namespace

bool Approximately(float a, float b) {
    // The tolerance grows with the values: 1000 and 1000.0005 match. The tiny second term lets 0
    // equal 0, since the comparison is strict.
    return std::abs(a - b) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float Repeat(float value, float length) {
    // For -30 and 360 the floor is -1, giving 330. The clamp catches rounding that lands just
    // outside.
    return length > 0.0f ? Clamp(value - std::floor(value / length) * length, 0.0f, length) : 0.0f;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 gives 20, and from 10 to 350 gives 340, hence -20. Exactly half a turn stays
    // +180.
    const float turn = Repeat(to - from, 360.0f);
    return turn > 180.0f ? turn - 360.0f : turn;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float Noise(float x, float y) {
    const Vec2 point(x, y);
    const Vec2 cell = glm::floor(point);
    const Vec2 inside = point - cell;
    const auto row = [&](float offset) {
        return SmoothStep(LatticeSlope(cell + Vec2(0.0f, offset), point),
                          LatticeSlope(cell + Vec2(1.0f, offset), point), inside.x);
    };
    // The slopes centre on zero, so 0.5 is the middle, and also the result at each whole-number
    // point.
    return Clamp01(0.5f + 0.8f * SmoothStep(row(0.0f), row(1.0f), inside.y));
}

int TruncateToInt(double value) {
    // Casting NaN or an out-of-range double to int is undefined. NaN would pass through Clamp, as
    // it fails both comparisons.
    return std::isnan(value)
               ? 0
               : static_cast<int>(Clamp(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}

int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}

int RoundToInt(double value) {
    // Uses the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4.
    return TruncateToInt(std::nearbyint(value));
}

Vec2 Normalized(const Vec2& v) {
    return NormalizedOrZero(v);
}

Vec3 Normalized(const Vec3& v) {
    return NormalizedOrZero(v);
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quat& q) {
    return IsFinite(Vec3(q.x, q.y, q.z)) && std::isfinite(q.w);
}

Vec2 ClampLength(const Vec2& v, float maxLength) {
    return Shorten(v, maxLength);
}

Vec3 ClampLength(const Vec3& v, float maxLength) {
    return Shorten(v, maxLength);
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
    return Approach(current, target, maxDistance);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    return Approach(current, target, maxDistance);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 Project(const Vec3& v, const Vec3& onto) {
    // `onto` may have any length. A zero one projects to zero, so ProjectOnPlane then returns v
    // unchanged.
    const Vec3 direction = Normalized(onto);
    return direction * glm::dot(v, direction);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    return v - Project(v, normal);
}

float Angle(const Vec3& from, const Vec3& to) {
    const float across = glm::length(glm::cross(from, to));
    const float along = glm::dot(from, to);
    // Both parts scale with the lengths, so the inputs need not be normalized, and atan2 stays
    // accurate near 0 and 180. The zero test matters because atan2 of 0 and -0 is half a turn.
    return across == 0.0f && along == 0.0f ? 0.0f : std::atan2(across, along) * RadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    // Positive when the turn is about `axis`: Forward to Right about Up gives +90.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quat Euler(const Vec3& angles) {
    const Vec3 radians = angles * DegToRad;
    return glm::angleAxis(radians.y, Up) * glm::angleAxis(radians.x, Right) * glm::angleAxis(radians.z, Forward);
}

Vec3 EulerAngles(const Quat& rotation) {
    const Mat3 axes = glm::mat3_cast(rotation);
    // The horizontal length of the turned forward axis, which is the cosine of pitch. It is never
    // negative, so pitch stays within a quarter turn of level: Euler(100, 0, 0) reads back as (80,
    // 180, 180).
    const float level = std::hypot(axes[2].x, axes[2].z);
    Vec3 radians(std::atan2(-axes[2].y, level), 0.0f, 0.0f);
    if (level > 1e-4f) {
        radians.y = std::atan2(axes[2].x, axes[2].z);
        radians.z = std::atan2(axes[0].y, axes[1].y);
    } else {
        // Looking straight up or down, yaw and roll are the same turn.
        radians.y = std::atan2(-axes[0].z, axes[0].x);
    }
    // Rounding noise just below zero must not read back as 360.
    const auto wrap = [](float angle) { return angle < -1e-4f ? angle + 360.0f : std::max(angle, 0.0f); };
    const Vec3 degrees = radians * RadToDeg;
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

float Yaw(const Vec3& direction) {
    return std::atan2(direction.x, direction.z) * RadToDeg;
}

Quat AngleAxis(float angle, const Vec3& axis) {
    const Vec3 direction = Normalized(axis);
    return direction == Zero ? Identity : glm::angleAxis(angle * DegToRad, direction);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalized(forward);
    if (z == Zero) {
        return Identity;
    }
    const Vec3 x = Normalized(glm::cross(up, z));
    // The cross product is zero when forward is parallel to up, or up is zero; the shortest turn
    // from Forward then serves.
    return x == Zero ? FromToRotation(Forward, z) : glm::normalize(glm::quat_cast(Mat3(x, glm::cross(z, x), z)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    const float cosine = glm::dot(a, b);
    // Opposite directions have a vanishing cross product and so no axis; half a turn about any
    // perpendicular works.
    if (cosine < -0.999999f) {
        return glm::angleAxis(Pi, AnyPerpendicular(a));
    }
    // Normalizing halves the angle: at 90 degrees the parts 1 and 1 become 0.707, the cosine and
    // sine of 45.
    return glm::normalize(Quat(1.0f + cosine, glm::cross(a, b)));
}

float Angle(const Quat& a, const Quat& b) {
    const Quat turn = Inverse(a) * b;
    // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
    // turn.
    return 2.0f * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Quat Lerp(const Quat& from, const Quat& to, float t) {
    t = Clamp01(t);
    // The sign flips `to` onto the nearer side, for the same reason.
    return glm::normalize(from * (1.0f - t) + to * (t * Sign(glm::dot(from, to))));
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxAngle) {
    const float angle = Angle(from, to);
    // 90 degrees apart with maxAngle 30 gives t = 1/3. Equal rotations return above, before the
    // division.
    return angle <= maxAngle ? to : Slerp(from, to, maxAngle / angle);
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Mat3 axes = glm::mat3_cast(rotation);
    // Scaling the columns applies scale along the local axes, before the rotation.
    return {Vec4(axes[0] * scale.x, 0.0f), Vec4(axes[1] * scale.y, 0.0f), Vec4(axes[2] * scale.z, 0.0f),
            Vec4(position, 1.0f)};
}

} // namespace tolvane::math
