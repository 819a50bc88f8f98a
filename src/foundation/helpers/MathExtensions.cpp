#include "foundation/helpers/MathExtensions.h"

namespace tolvane {
namespace {

template <class T>
T WithSignOf(T remainder, T m) {
    return (remainder < 0 && m > 0) || (remainder > 0 && m < 0) ? remainder + m : remainder;
}

template <class Vector>
float ProjectedShare(const Vector& a, const Vector& b, const Vector& value) {
    const Vector way = b - a;
    const float lengthSquared = glm::dot(way, way);
    return lengthSquared < 9.99999944e-11f ? 0.0f : math::Clamp01(glm::dot(way, value - a) / lengthSquared);
}

} // namespace

Quat MathExtensions::ToQuaternion(const Vec3& v) {
    return math::Euler(v);
}

bool MathExtensions::Approximately(const Vec3& me, const Vec3& other, float allowedDifference) {
    return glm::all(glm::lessThanEqual(glm::abs(me - other), Vec3(allowedDifference)));
}

bool MathExtensions::Approximately(const Quat& quatA, const Quat& quatB, float acceptableAngle) {
    const float alike = std::abs(glm::dot(quatA, quatB));
    return (alike > 0.999999f ? 0.0f : 2.0f * std::acos(alike) * math::RadToDeg) <= acceptableAngle;
}

int MathExtensions::PositiveModulo(int x, int m) {
    return static_cast<int>(WithSignOf<std::int64_t>(std::int64_t{x} % m, m));
}

float MathExtensions::PositiveModulo(float x, float m) {
    return WithSignOf(std::fmod(x, m), m);
}

float TolvaneHelpers::Math::InverseLerp(const Vec3& a, const Vec3& b, const Vec3& value) {
    return ProjectedShare(a, b, value);
}

float TolvaneHelpers::Math::Distance(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b);
}

float TolvaneHelpers::Other::InverseLerp(const Color& a, const Color& b, const Color& value) {
    return ProjectedShare(a.ToVec4(), b.ToVec4(), value.ToVec4());
}

Mat4 TolvaneHelpers::Other::MatrixLerp(const Mat4& from, const Mat4& to, float time) {
    return math::LerpUnclamped(from, to, math::Clamp01(time));
}

} // namespace tolvane
