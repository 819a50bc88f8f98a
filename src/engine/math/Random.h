#pragma once

#include "engine/math/Math.h"

#include <algorithm>
#include <ranges>

namespace tolvane {

/// A small, fast generator that gives the same numbers for the same seed on every machine. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    /// The game's own source, seeded by the host. Content that must always look the same makes one of its own.
    static Random& Shared();

    std::uint64_t Next();
    /// 0 up to, but not including, 1.
    float Value() { return static_cast<float>(Next() >> 40) / 16777216.0f; }
    float Range(float low, float high) { return math::LerpUnclamped(low, high, Value()); }
    /// low up to, but not including, high; low when the range is empty.
    int Range(int low, int high);
    bool Chance(float probability) { return Value() < probability; }
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

    /// One element of a range that is not empty.
    template <std::ranges::random_access_range R>
    decltype(auto) Pick(R&& items) {
        return std::ranges::begin(items)[Range(0, static_cast<int>(std::ranges::size(items)))];
    }

    template <std::ranges::random_access_range R>
    void Shuffle(R&& items) {
        const auto first = std::ranges::begin(items);
        for (int i = static_cast<int>(std::ranges::size(items)) - 1; i > 0; --i) {
            std::ranges::iter_swap(first + i, first + Range(0, i + 1));
        }
    }

private:
    std::uint64_t _state;
};

} // namespace tolvane
