#pragma once

#include "content/modelling/MeshBuilder.h"
#include "engine/math/Rect.h"

#include <span>
#include <vector>

/// The few, frugal shapes that the city is modelled from: none has a face that nobody could see.
/// An outline is a ring of points on the map, clockwise from above.
namespace tolvane::shapes {

using Outline = std::vector<Vec2>;

/// From the north-west corner; a chamfer cuts each corner off.
Outline Around(const Rect& area, float chamfer = 0.0f);
Outline Circle(const Vec2& center, float radius, int corners);
/// Drawn towards its middle by a factor.
Outline Scaled(const Outline& outline, float factor);

/// Bottom left, top left, top right, bottom right, with a colour that runs from the bottom to the top.
void Face(MeshBuilder& pen, const std::array<Vec3, 4>& corners, Color bottom, Color top, const Rect& uv = {});
/// Upright, between its left and right foot as one looks at it.
void Wall(MeshBuilder& pen, const Vec2& left, const Vec2& right, float bottom, float top, Color color,
          const Rect& uv = {});
/// Upright around its centre, facing +Z.
void Panel(MeshBuilder& pen, const Vec3& center, const Vec2& size, const Rect& uv, Color color = Color::White);
/// The sides between two outlines with as many corners, a little darker at the foot.
void Sides(MeshBuilder& pen, const Outline& lower, float bottom, const Outline& upper, float top, Color color);
void Lid(MeshBuilder& pen, const Outline& outline, float height, Color color);
/// Sides and lid.
void Prism(MeshBuilder& pen, const Outline& outline, float bottom, float top, Color color);
/// A prism that stands on the middle of its foot.
void Crate(MeshBuilder& pen, const Vec3& foot, const Vec3& size, Color color);
void Pyramid(MeshBuilder& pen, const Outline& outline, float bottom, float top, Color color);
/// A four-sided bar with open ends.
void Bar(MeshBuilder& pen, const Vec3& from, const Vec3& to, float thickness, Color color);
/// A flat, convex face that is seen from both sides.
void Sheet(MeshBuilder& pen, std::initializer_list<Vec3> corners, Color color);

} // namespace tolvane::shapes
