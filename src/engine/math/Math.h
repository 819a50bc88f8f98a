#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

/// Space is +X right, +Y up, +Z forward, in metres. Angles are degrees unless a name says otherwise; positive yaw turns
/// right and positive pitch looks down. Vectors start as zero and rotations as the identity.
namespace tolvane {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float TwoPi = 2.0f * Pi;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline constexpr Vec3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Back{0.0f, 0.0f, -1.0f};
inline constexpr Quat Identity{1.0f, 0.0f, 0.0f, 0.0f};

// Scalars

/// Unlike std::clamp it accepts low > high, and then tests the lower bound first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : (value > high ? high : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
/// Zero counts as positive.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}
constexpr float Square(float value) {
    return value * value;
}
template <class T>
constexpr T LerpUnclamped(const T& from, const std::type_identity_t<T>& to, float t) {
    return from + (to - from) * t;
}
/// Every Lerp clamps t to 0..1.
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where value lies between the two, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}
/// Eases from one value to the other as t goes from 0 to 1. Not the shader function of that name.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
/// Wraps into 0..length, also from below zero.
float Repeat(float value, float length);
/// The shortest turn from one angle to the other, in -180..180.
float DeltaAngle(float from, float to);
/// A critically damped spring that arrives in about smoothTime and never overshoots. The caller keeps velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// Smooth gradient noise in about 0..1.
float Noise(float x, float y);

// Conversions to int saturate, and turn NaN into 0.

int TruncateToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
/// Halves go to the even neighbour.
int RoundToInt(double value);
constexpr int Saturate(std::int64_t value) {
    return static_cast<int>(Clamp(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr int SaturatingAdd(int a, int b) {
    return Saturate(std::int64_t{a} + b);
}
constexpr int SaturatingMultiply(int a, int b) {
    return Saturate(std::int64_t{a} * b);
}

// Vectors. glm::dot, cross, length and distance serve as they are.

inline float LengthSquared(const Vec2& v) {
    return glm::dot(v, v);
}
inline float LengthSquared(const Vec3& v) {
    return glm::dot(v, v);
}
/// Zero for a vector too short to have a direction, where glm::normalize gives NaN.
Vec2 Normalized(const Vec2& v);
Vec3 Normalized(const Vec3& v);
/// The vector without its height.
inline Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}
inline Vec2 Lerp(const Vec2& from, const Vec2& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
inline Vec3 Lerp(const Vec3& from, const Vec3& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
Vec2 ClampLength(const Vec2& v, float maxLength);
Vec3 ClampLength(const Vec3& v, float maxLength);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);
Vec3 Project(const Vec3& v, const Vec3& onto);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
/// 0..180; 0 when either vector is zero.
float Angle(const Vec3& from, const Vec3& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotations. `rotation * vector` turns a vector, and `a * b` applies b first.

/// Applies roll (z), then pitch (x), then yaw (y).
Quat Euler(const Vec3& angles);
inline Quat Euler(float pitch, float yaw, float roll) {
    return Euler({pitch, yaw, roll});
}
/// The inverse of Euler, each angle in 0..360.
Vec3 EulerAngles(const Quat& rotation);
/// The heading of a direction, in -180..180.
float Yaw(const Vec3& direction);
Quat AngleAxis(float angle, const Vec3& axis);
/// Turns +Z to forward with +Y as near to up as it can be. The identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
inline Quat Inverse(const Quat& rotation) {
    return glm::conjugate(rotation);
}
float Angle(const Quat& a, const Quat& b);
Quat Lerp(const Quat& from, const Quat& to, float t);
Quat Slerp(const Quat& from, const Quat& to, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxAngle);

// Matrices

/// Scales, then rotates, then translates.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale = One);
inline Vec3 TransformPoint(const Mat4& matrix, const Vec3& point) {
    return Vec3(matrix * Vec4(point, 1.0f));
}
inline Vec3 TransformVector(const Mat4& matrix, const Vec3& vector) {
    return Vec3(matrix * Vec4(vector, 0.0f));
}

} // namespace math
} // namespace tolvane
