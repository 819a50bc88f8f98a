#pragma once

#include "engine/math/Math.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

/// Closed outlines in a plane, as lists of corners: what is extruded, painted or cut out.
namespace tolvane::outline {

inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// The least and the greatest corner of the rectangle around the points.
std::pair<Vec2, Vec2> Extent(std::span<const Vec2> points);
/// Positive when the outline turns from +x towards +y.
float SignedArea(std::span<const Vec2> points);
bool Contains(std::span<const Vec2> points, Vec2 point);
/// Negative inside.
float SignedDistance(std::span<const Vec2> points, Vec2 point);
float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to);

/// Triangles that fill a simple outline, as indices into it, wound as it is.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> points);

std::vector<Vec2> Ellipse(Vec2 center, Vec2 radii, int segments);
/// Replaces each corner with a curve of `segments` steps that starts up to `radius` before it.
std::vector<Vec2> Rounded(std::span<const Vec2> points, float radius, int segments = 3);
/// Moves every edge outwards by `distance`, or inwards when that is negative. The corners keep their order.
std::vector<Vec2> Offset(std::span<const Vec2> points, float distance);
/// What lies to the left of the endless line through `from` and `to`, of a convex outline.
std::vector<Vec2> KeepLeftOf(std::span<const Vec2> points, Vec2 from, Vec2 to);
/// Parallel lines inside an outline, `spacing` apart and at `angle` degrees to the x axis, each given by its ends.
std::vector<std::array<Vec2, 2>> Hatch(std::span<const Vec2> points, float angle, float spacing);

} // namespace tolvane::outline
