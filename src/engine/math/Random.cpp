/*
 * Produces pseudo-random numbers and points from a 64-bit state that Next advances. The same state
 * and order of calls give the same integers.
 */
#include "engine/math/Random.h"

namespace tolvane {

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

std::uint64_t Random::Next() {
    // A counter stepped by the golden ratio, scrambled by multiplying and folding.
    std::uint64_t bits = _state += 0x9E3779B97F4A7C15u;
    for (int round = 0; round < 2; ++round) {
        bits = (bits ^ (bits >> 32)) * 0xD6E8FEB86659FD93u;
    }
    return bits ^ (bits >> 32);
}

int Random::Range(int low, int high) {
    // `high` is excluded: 3 and 6 give 3, 4 or 5. An empty range leaves the state untouched.
    if (high <= low) {
        return low;
    }
    // 64 bits, as the span can exceed an int.
    const auto count = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Next() % count));
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, math::TwoPi);
    // The root spreads points evenly by area: a quarter of them fall within half the radius.
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vec3 Random::InsideUnitSphere() {
    const Vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vec3 Random::OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, math::TwoPi);
    // Even heights cover a sphere evenly.
    const float radius = std::sqrt(1.0f - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

} // namespace tolvane
