#pragma once

#include "engine/physics/internal/Narrowphase.h"

#include <memory>

namespace tolvane::sim {

class TriangleMesh;

/// The geometry of a collider with its scale applied: one convex solid, or a mesh. Cheap to copy.
class Shape {
public:
    /// A point.
    Shape() = default;
    /// The solid's pose is its place in the collider's frame.
    explicit Shape(const Convex& solid) : _solid(solid) {}
    explicit Shape(std::shared_ptr<const Hull> hull);
    explicit Shape(std::shared_ptr<const TriangleMesh> mesh) : _mesh(std::move(mesh)) {}

    bool IsConvex() const { return !_mesh; }
    /// The solid of a convex shape.
    Convex At(const Pose& pose) const;
    Bounds BoundsAt(const Pose& pose) const;

    /// Replaces `pieces` by convex solids that make up at least the part of the shape inside `region`.
    void CollectPieces(const Pose& pose, const Bounds& region, std::vector<Convex>& pieces) const;
    /// A ray that starts inside a convex shape misses it.
    std::optional<Impact> CastRay(const Pose& pose, const Vec3& origin, const Vec3& motion) const;
    /// The point itself when it is inside. A mesh answers for the box around it.
    Vec3 ClosestPoint(const Pose& pose, const Vec3& point) const;

private:
    Convex _solid;
    std::shared_ptr<const Hull> _hull;
    std::shared_ptr<const TriangleMesh> _mesh;
};

} // namespace tolvane::sim
