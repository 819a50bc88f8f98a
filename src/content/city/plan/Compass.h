#pragma once

#include "engine/math/Rect.h"

#include <array>

/// The city lies on the XZ plane with north along +Z. On the map, a Vec2 or a Rect holds (x, z).
namespace tolvane {

enum class Side { North, East, South, West };

inline constexpr std::array AllSides{Side::North, Side::East, Side::South, Side::West};

/// One value for each side of something.
template <class T>
struct BySide {
    std::array<T, 4> values{};

    T& operator[](Side side) { return values[static_cast<int>(side)]; }
    const T& operator[](Side side) const { return values[static_cast<int>(side)]; }
};

constexpr Side Turned(Side side, int quarterTurnsRight) {
    return static_cast<Side>((static_cast<int>(side) + quarterTurnsRight) & 3);
}
constexpr float YawOf(Side side) {
    return 90.0f * static_cast<float>(side);
}
constexpr Vec2 DirectionOf(Side side) {
    constexpr std::array<Vec2, 4> directions{{{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}}};
    return directions[static_cast<int>(side)];
}

inline Vec2 OnMap(const Vec3& position) {
    return {position.x, position.z};
}
inline Vec3 AtHeight(const Vec2& point, float y) {
    return {point.x, y, point.y};
}
inline Rect Area(float west, float south, float east, float north) {
    return Rect::FromMinMax({west, south}, {east, north});
}
inline float SideLength(const Rect& area, Side side) {
    return side == Side::North || side == Side::South ? area.width : area.height;
}
/// A point `along` metres clockwise from the middle of a side, and `inset` metres inside it.
inline Vec2 SidePoint(const Rect& area, Side side, float along = 0.0f, float inset = 0.0f) {
    const float reach = SideLength(area, Turned(side, 1)) * 0.5f - inset;
    return area.Center() + DirectionOf(side) * reach + DirectionOf(Turned(side, 1)) * along;
}
/// Zero inside.
inline float DistanceOutside(const Rect& area, const Vec2& point) {
    return glm::distance(point, glm::clamp(point, area.Min(), area.Max()));
}

} // namespace tolvane
