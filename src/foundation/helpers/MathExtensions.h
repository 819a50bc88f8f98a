#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace tolvane {

namespace MathExtensions {

/// From Euler angles in degrees.
Quat ToQuaternion(const Vec3& v);
/// No coordinate differs by more than `allowedDifference`.
bool Approximately(const Vec3& me, const Vec3& other, float allowedDifference);
bool Approximately(const Quat& quatA, const Quat& quatB, float acceptableAngle);
/// The remainder with the sign of `m`, which must not be 0.
int PositiveModulo(int x, int m);
float PositiveModulo(float x, float m);

} // namespace MathExtensions

namespace TolvaneHelpers::Math {

/// Where the projection of `value` lies on the way from `a` (0) to `b` (1), clamped; 0 when the two coincide.
float InverseLerp(const Vec3& a, const Vec3& b, const Vec3& value);
float Distance(const Vec3& a, const Vec3& b);

} // namespace TolvaneHelpers::Math

namespace TolvaneHelpers::Other {

/// As for vectors, over all four channels.
float InverseLerp(const Color& a, const Color& b, const Color& value);
/// Element by element; `time` is clamped to 0..1.
Mat4 MatrixLerp(const Mat4& from, const Mat4& to, float time);

} // namespace TolvaneHelpers::Other

} // namespace tolvane
