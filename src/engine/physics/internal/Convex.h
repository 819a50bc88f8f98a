#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Pose.h"

#include <array>
#include <span>
#include <vector>

namespace tolvane::sim {

/// A flat convex outline, or an edge, or a single point. Corners beyond its capacity are dropped.
struct Polygon {
    std::array<Vec3, 24> corners;
    int count = 0;

    void Add(const Vec3& corner) {
        if (count < static_cast<int>(corners.size())) {
            corners[count++] = corner;
        }
    }
    std::span<const Vec3> Corners() const { return {corners.data(), static_cast<std::size_t>(count)}; }
};

/// The convex hull of a set of points.
struct Hull {
    struct Face {
        Vec3 normal;
        float offset = 0.0f; // dot(normal, corner)
        std::vector<Vec3> corners;
    };

    explicit Hull(std::span<const Vec3> points);

    std::vector<Face> faces; // none when the points enclose nothing
    std::vector<Vec3> core;  // the corners, moved inwards by `rounding`
    float rounding = 0.0f;
    Bounds bounds;
};

/// A convex solid in the world: a core, grown all round by `radius`. Distances are measured between cores, which is
/// quick and exact as long as two solids overlap by less than their radii, so even boxes are slightly rounded.
struct Convex {
    enum class Kind { Box, Capsule, Hull, Triangle };

    Kind kind = Kind::Capsule;
    Pose pose;
    float radius = 0.0f;
    Vec3 coreExtents;             // of a box or a capsule
    const Hull* hull = nullptr;   // not owned
    std::array<Vec3, 3> triangle; // relative to the pose's position, in the world's axes

    static Convex Box(const Pose& pose, const Vec3& halfExtents);
    /// Between the centres of its two ends, which may be the same point.
    static Convex Capsule(const Vec3& from, const Vec3& to, float radius);
    static Convex Triangle(const Vec3& a, const Vec3& b, const Vec3& c);

    /// The point of the core that lies farthest in a direction, relative to the pose's position.
    Vec3 CoreSupport(const Vec3& direction) const;
    /// How far the solid reaches from its position along a unit direction.
    float Reach(const Vec3& direction) const { return glm::dot(CoreSupport(direction), direction) + radius; }
    /// The face that looks most nearly along a unit direction, in the world.
    Polygon FaceToward(const Vec3& direction) const;
    /// A triangle's unit normal on the side of a point.
    Vec3 NormalToward(const Vec3& point) const;
    Bounds WorldBounds() const;
};

} // namespace tolvane::sim
