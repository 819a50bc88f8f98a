#pragma once

#include "engine/physics/internal/Narrowphase.h"

#include <cstdint>
#include <memory>

namespace tolvane::sim {

/// Two-sided triangles with a search tree.
class TriangleMesh {
public:
    /// Triangles with an index out of range, or without area, are left out.
    TriangleMesh(std::vector<Vec3> positions, std::span<const std::uint32_t> indices);
    ~TriangleMesh();

    const Bounds& LocalBounds() const { return _bounds; }

    /// In the mesh's frame.
    std::optional<Impact> CastRay(const Vec3& origin, const Vec3& motion) const;
    /// Appends, placed at `pose`, the triangles that reach into a box of the mesh's frame.
    void Collect(const Bounds& local, const Pose& pose, std::vector<Convex>& triangles) const;

private:
    struct Tree;

    std::vector<Vec3> _positions;
    std::vector<int> _indices;
    Bounds _bounds;
    std::unique_ptr<Tree> _tree; // none without triangles
};

} // namespace tolvane::sim
