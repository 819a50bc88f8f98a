/*
 * Turns outlines on the map and points in space into triangles, appended to the caller's mesh
 * builder. Around, Circle and Scaled yield outlines, which Sides, Lid and Pyramid raise to given
 * heights; Prism joins Sides and Lid, and Crate is a Prism over a rectangle. Quads end in Face and
 * other flat polygons in Fan, while Bar writes its own vertices. The order of corners decides
 * which way a face looks, so outlines must stay clockwise.
 */
#include "content/city/art/Shapes.h"

#include "content/city/plan/Compass.h"

#include <algorithm>
#include <numeric>

namespace tolvane::shapes {
namespace {

Vec2 Middle(const Outline& outline) {
    // The mean of the corners, so the outline needs at least one to divide by.
    return std::accumulate(outline.begin(), outline.end(), Vec2()) / static_cast<float>(outline.size());
}

// Takes a convex polygon whose first three corners are not in line, as they alone give the normal.
// Four corners become the triangles 0-1-2 and 0-2-3, counted on from the vertices already in the
// pen.
void Fan(MeshBuilder& pen, std::span<const Vec3> corners) {
    const Vec3 normal = math::Normalized(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
    for (const Vec3& corner : corners) {
        pen.AddVertex(corner, normal);
    }
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        pen.AddTriangle(first, first + i - 1, first + i);
    }
}

} // namespace

Outline Around(const Rect& area, float chamfer) {
    Outline outline;
    for (const Side side : AllSides) {
        const float half = SideLength(area, side) * 0.5f - chamfer;
        outline.push_back(SidePoint(area, side, -half));
        // Without a chamfer this point would fall on the next side's first one and double the
        // corner. A side of 20 with a chamfer of 2 gets points at -8 and 8 from its middle.
        if (chamfer > 0.0f) {
            outline.push_back(SidePoint(area, side, half));
        }
    }
    return outline;
}

Outline Circle(const Vec2& center, float radius, int corners) {
    Outline outline;
    for (int i = 0; i < corners; ++i) {
        // The half step turns flats, not corners, to the axes of a square: its corners lie at 45,
        // 135, 225 and 315 degrees.
        const float angle = math::TwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(corners);
        outline.push_back(center + Vec2(std::sin(angle), std::cos(angle)) * radius);
    }
    return outline;
}

Outline Scaled(const Outline& outline, float factor) {
    const Vec2 middle = Middle(outline);
    Outline scaled = outline;
    for (Vec2& corner : scaled) {
        corner = middle + (corner - middle) * factor;
    }
    return scaled;
}

void Face(MeshBuilder& pen, const std::array<Vec3, 4>& corners, Color bottom, Color top, const Rect& uv) {
    // Crossing the diagonals still gives a normal where two neighbouring corners coincide, as when
    // an upper outline shrinks to a point.
    const Vec3 normal = math::Normalized(glm::cross(corners[2] - corners[0], corners[3] - corners[1]));
    const std::uint32_t first = pen.SetColor(bottom).AddVertex(corners[0], normal, uv.Min());
    pen.SetColor(top).AddVertex(corners[1], normal, {uv.x, uv.Max().y});
    pen.AddVertex(corners[2], normal, uv.Max());
    pen.SetColor(bottom).AddVertex(corners[3], normal, {uv.Max().x, uv.y});
    pen.AddTriangle(first, first + 1, first + 2);
    pen.AddTriangle(first, first + 2, first + 3);
}

void Wall(MeshBuilder& pen, const Vec2& left, const Vec2& right, float bottom, float top, Color color, const Rect& uv) {
    Face(pen, {AtHeight(left, bottom), AtHeight(left, top), AtHeight(right, top), AtHeight(right, bottom)}, color,
         color, uv);
}

void Panel(MeshBuilder& pen, const Vec3& center, const Vec2& size, const Rect& uv, Color color) {
    const Vec2 half{0.5f * size.x, 0.0f};
    // Seen from +Z, the larger x lies on the left.
    Wall(pen, OnMap(center) + half, OnMap(center) - half, center.y - 0.5f * size.y, center.y + 0.5f * size.y, color,
         uv);
}

void Sides(MeshBuilder& pen, const Outline& lower, float bottom, const Outline& upper, float top, Color color) {
    for (std::size_t right = 0; right < lower.size(); ++right) {
        // From outside, the next corner of a clockwise ring is the left one; the remainder closes
        // the ring. Both outlines are read by the same index, so their sizes must match.
        const std::size_t left = (right + 1) % lower.size();
        Face(pen,
             {AtHeight(lower[left], bottom), AtHeight(upper[left], top), AtHeight(upper[right], top),
              AtHeight(lower[right], bottom)},
             color.Shaded(0.86f), color);
    }
}

void Lid(MeshBuilder& pen, const Outline& outline, float height, Color color) {
    std::vector<Vec3> corners;
    for (const Vec2& corner : outline) {
        corners.push_back(AtHeight(corner, height));
    }
    Fan(pen.SetColor(color), corners);
}

void Prism(MeshBuilder& pen, const Outline& outline, float bottom, float top, Color color) {
    Sides(pen, outline, bottom, outline, top, color);
    Lid(pen, outline, top, color);
}

void Crate(MeshBuilder& pen, const Vec3& foot, const Vec3& size, Color color) {
    Prism(pen, Around(Rect::FromCenter(OnMap(foot), OnMap(size))), foot.y, foot.y + size.y, color);
}

void Pyramid(MeshBuilder& pen, const Outline& outline, float bottom, float top, Color color) {
    const Vec3 tip = AtHeight(Middle(outline), top);
    pen.SetColor(color);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Each side gets vertices of its own, which keeps the edges between the slopes sharp.
        // There is no base.
        Fan(pen, std::array{AtHeight(outline[i], bottom), AtHeight(outline[(i + 1) % outline.size()], bottom), tip});
    }
}

void Bar(MeshBuilder& pen, const Vec3& from, const Vec3& to, float thickness, Color color) {
    const Vec3 along = glm::normalize(to - from);
    // A nearly upright bar is almost parallel to Up, and their cross product would shrink towards
    // zero, so Forward takes its place. The two ends must differ, or there is no direction to
    // normalize.
    const Vec3 side = glm::normalize(glm::cross(std::abs(along.y) > 0.9f ? math::Forward : math::Up, along));
    const Vec3 other = glm::cross(along, side);
    const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
    pen.SetColor(color);
    for (const Vec3& out : {side + other, other - side, -side - other, side - other}) {
        pen.AddVertex(from + out * (0.5f * thickness), glm::normalize(out));
        pen.AddVertex(to + out * (0.5f * thickness), glm::normalize(out));
    }
    for (std::uint32_t i = 0; i < 8; i += 2) {
        // Even vertices lie at one end and odd ones at the other; at i = 6 the remainder leads
        // back to the first pair.
        const std::uint32_t next = first + (i + 2) % 8;
        pen.AddTriangle(first + i, next, next + 1);
        pen.AddTriangle(first + i, next + 1, first + i + 1);
    }
}

void Sheet(MeshBuilder& pen, std::initializer_list<Vec3> corners, Color color) {
    std::vector<Vec3> face(corners);
    Fan(pen.SetColor(color), face);
    // The reversed order flips both winding and normal, so the back needs its own vertices.
    std::ranges::reverse(face);
    Fan(pen, face);
}

} // namespace tolvane::shapes
