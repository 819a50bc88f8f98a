/*
 * Builds convex solids as a core plus a radius and answers what the distance search and the
 * contact finder ask of them. The core of a box is made smaller by what its radius adds back, so
 * its flat faces stay where they were and only edges and corners become round. CoreSupport works
 * on the core alone, while FaceToward returns corners on the full-size surface. Directions arrive
 * along the world's axes and are turned into the solid's frame, except for triangles, whose
 * corners are already kept along the world's axes.
 */
#include "engine/physics/internal/Convex.h"

#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

namespace tolvane::sim {

namespace {

constexpr float MaxRounding = 0.04f; // m

float RoundingFor(const Vec3& halfExtents) {
    return std::min(MaxRounding, 0.25f * std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
}

// Needs at least one point. The result refers into the caller's points, and the first of equals
// wins.
const Vec3& Farthest(std::span<const Vec3> points, const Vec3& direction) {
    return *std::ranges::max_element(points, {}, [&](const Vec3& point) { return glm::dot(point, direction); });
}

Vec3 Signs(const Vec3& v) {
    return {math::Sign(v.x), math::Sign(v.y), math::Sign(v.z)};
}

// The largest component picks the axis, and a tie goes to the later one. For (0.1, -0.9, 0.2) that
// is y, and the four corners get y = -halfExtents.y. Seen from outside, the winding depends on the
// direction's sign, so callers can't rely on it.
Polygon BoxFace(const Vec3& halfExtents, const Vec3& direction) {
    const Vec3 size = glm::abs(direction);
    const int axis = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
    Polygon face;
    for (const Vec2& side : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        Vec3 corner;
        corner[axis] = math::Sign(direction[axis]);
        corner[(axis + 1) % 3] = side.x;
        corner[(axis + 2) % 3] = side.y;
        face.Add(corner * halfExtents);
    }
    return face;
}

} // namespace

Hull::Hull(std::span<const Vec3> points) {
    for (const Vec3& point : points) {
        bounds.Include(point);
    }
    // The points themselves stay the core, with zero rounding, unless a shrunken hull replaces
    // them below.
    core.assign(points.begin(), points.end());
    const int count = static_cast<int>(points.size());
    if (count < 4 || RoundingFor(bounds.Extents()) <= 0.0f) {
        return;
    }

    btConvexHullShape shape(&points[0].x, count, sizeof(Vec3));
    shape.setMargin(0.0f);
    shape.initializePolyhedralFeatures();
    const btConvexPolyhedron& polyhedron = *shape.getConvexPolyhedron();
    for (int i = 0; i < polyhedron.m_faces.size(); ++i) {
        const btFace& source = polyhedron.m_faces[i];
        Face& face = faces.emplace_back(Face{{source.m_plane[0], source.m_plane[1], source.m_plane[2]}});
        // The farthest input point sets the offset, so no input point lies in front of the face.
        face.offset = glm::dot(Farthest(points, face.normal), face.normal);
        for (int corner = 0; corner < source.m_indices.size(); ++corner) {
            face.corners.push_back(FromBullet(polyhedron.m_vertices[source.m_indices[corner]]));
        }
    }

    btConvexHullComputer shrunk;
    // Bullet caps the shift at half the hull's inner radius, so it may be less than was asked for.
    // The core has moved by the returned amount, and that is what `rounding` must hold.
    const float shift = shrunk.compute(&points[0].x, sizeof(Vec3), count, RoundingFor(bounds.Extents()), 0.5f);
    if (shift > 0.0f && shrunk.vertices.size() > 0) {
        rounding = shift;
        core.clear();
        for (int i = 0; i < shrunk.vertices.size(); ++i) {
            core.push_back(FromBullet(shrunk.vertices[i]));
        }
    }
}

Convex Convex::Box(const Pose& pose, const Vec3& halfExtents) {
    const float rounding = RoundingFor(halfExtents);
    // Half extents of (1, 0.5, 0.1) give a radius of 0.025 and a core of (0.975, 0.475, 0.075).
    return {.kind = Kind::Box, .pose = pose, .radius = rounding, .coreExtents = halfExtents - rounding};
}

Convex Convex::Capsule(const Vec3& from, const Vec3& to, float radius) {
    const float length = glm::distance(from, to);
    // The core is a segment along the local y axis. Ends closer than 0.1 mm give no usable
    // direction, so such a capsule, practically a sphere, stays unrotated.
    const Quat rotation = length > 1e-4f ? math::FromToRotation(math::Up, to - from) : math::Identity;
    return {.kind = Kind::Capsule,
            .pose = {(from + to) * 0.5f, rotation},
            .radius = radius,
            .coreExtents = {0.0f, length * 0.5f, 0.0f}};
}

Convex Convex::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 middle = (a + b + c) / 3.0f;
    return {.kind = Kind::Triangle, .pose = {middle}, .triangle = {a - middle, b - middle, c - middle}};
}

Vec3 Convex::CoreSupport(const Vec3& direction) const {
    if (kind == Kind::Triangle) {
        return Farthest(triangle, direction);
    }
    const Vec3 local = math::Inverse(pose.rotation) * direction;
    // A capsule's core has no extent in x and z, so the same product gives a box's corner or a
    // capsule's end.
    return pose.rotation * (kind == Kind::Hull ? Farthest(hull->core, local) : Signs(local) * coreExtents);
}

Polygon Convex::FaceToward(const Vec3& direction) const {
    const Vec3 local = math::Inverse(pose.rotation) * direction;
    Polygon face;
    switch (kind) {
    case Kind::Box:
        face = BoxFace(coreExtents + radius, local);
        break;
    case Kind::Capsule:
        face.Add(Signs(local) * coreExtents + local * radius);
        // When the axis is within about 11.5 degrees of square to the direction, the other end is
        // added too, so a lying capsule offers an edge instead of a single point.
        if (coreExtents.y > 0.0f && std::abs(local.y) < 0.2f) {
            face.Add(-Signs(local) * coreExtents + local * radius);
        }
        break;
    case Kind::Hull:
        // A hull without faces yields an empty polygon, and FindContacts then falls back on the
        // nearest point.
        if (!hull->faces.empty()) {
            const auto facing = [&](const Hull::Face& candidate) { return glm::dot(candidate.normal, local); };
            for (const Vec3& corner : std::ranges::max_element(hull->faces, {}, facing)->corners) {
                face.Add(corner);
            }
        }
        break;
    case Kind::Triangle:
        for (const Vec3& corner : triangle) {
            face.Add(corner);
        }
        break;
    }
    for (int i = 0; i < face.count; ++i) {
        face.corners[i] = pose.TransformPoint(face.corners[i]);
    }
    return face;
}

Vec3 Convex::NormalToward(const Vec3& point) const {
    // The position is the triangle's centroid and so lies in its plane, which lets the sign tell
    // the side. Neither side counts as the front.
    const Vec3 normal = math::Normalized(glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
    return normal * math::Sign(glm::dot(normal, point - pose.position));
}

Bounds Convex::WorldBounds() const {
    if (kind == Kind::Box || kind == Kind::Capsule) {
        // The radius is added after turning the core because it reaches equally far in every
        // direction; turning the full-size box would give looser bounds.
        return Bounds{-coreExtents, coreExtents}.Transformed(pose.Matrix()).Expanded(radius);
    }
    const Mat3 rotation = glm::mat3_cast(pose.rotation);
    Bounds bounds;
    for (const Vec3& point : kind == Kind::Hull ? std::span<const Vec3>(hull->core) : triangle) {
        bounds.Include(pose.position + rotation * point);
    }
    return bounds.Expanded(radius);
}

} // namespace tolvane::sim
