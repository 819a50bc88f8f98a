/*
 * Keeps a triangle soup as a Bullet mesh shape and answers ray and box queries against it in the
 * mesh's frame. The constructor filters the triangles once and builds the tree over what remains.
 * CastRay and Collect then hand the tree a callback, which it runs on candidate triangles. Without
 * a usable triangle there is no tree, and both queries find nothing.
 */
#include "engine/physics/internal/TriangleMesh.h"

#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace tolvane::sim {

namespace {

struct NearestTriangle final : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;

    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
        normal = FromBullet(hitNormal);
        // Bullet takes the returned fraction as its new limit and reports only nearer hits after
        // it, so the last normal stored belongs to the nearest triangle.
        return fraction;
    }

    std::optional<Vec3> normal;
};

struct TriangleCollector final : btTriangleCallback {
    TriangleCollector(const Bounds& region, const Pose& pose, std::vector<Convex>& triangles)
        : region(region), pose(pose), triangles(triangles) {}

    void processTriangle(btVector3* corners, int, int) override {
        const Vec3 a = FromBullet(corners[0]);
        const Vec3 b = FromBullet(corners[1]);
        const Vec3 c = FromBullet(corners[2]);
        // The tree's boxes are compressed and rounded outwards, so it can also offer triangles
        // just outside the region; this test drops them.
        if (region.Overlaps({glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))})) {
            triangles.push_back(
                Convex::Triangle(pose.TransformPoint(a), pose.TransformPoint(b), pose.TransformPoint(c)));
        }
    }

    const Bounds& region;
    const Pose& pose;
    std::vector<Convex>& triangles;
};

} // namespace

struct TriangleMesh::Tree {
    Tree(std::vector<Vec3>& positions, std::vector<int>& indices)
        : arrays(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                 static_cast<int>(positions.size()), &positions[0].x, sizeof(Vec3)),
          shape(&arrays, true) {}

    // Bullet keeps pointers into both vectors rather than copies, so they must not change or
    // reallocate while the tree lives. The shape is built from the arrays, so these must be
    // declared first.
    btTriangleIndexVertexArray arrays;
    btBvhTriangleMeshShape shape;
};

TriangleMesh::TriangleMesh(std::vector<Vec3> positions, std::span<const std::uint32_t> indices)
    : _positions(std::move(positions)) {
    _indices.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto corners = indices.subspan(i, 3);
        if (std::ranges::max(corners) >= _positions.size()) {
            continue;
        }
        const Vec3& a = _positions[corners[0]];
        // The cross product's length is twice the area: legs of 0.002 at a right angle give 4e-6
        // and are dropped. Negating the comparison also drops NaN.
        if (!(glm::length(glm::cross(_positions[corners[1]] - a, _positions[corners[2]] - a)) > 1e-5f)) {
            continue;
        }
        for (const std::uint32_t corner : corners) {
            _indices.push_back(static_cast<int>(corner));
            _bounds.Include(_positions[corner]);
        }
    }
    if (!_indices.empty()) {
        _tree = std::make_unique<Tree>(_positions, _indices);
    }
}

TriangleMesh::~TriangleMesh() = default;

std::optional<Impact> TriangleMesh::CastRay(const Vec3& origin, const Vec3& motion) const {
    NearestTriangle nearest(ToBullet(origin), ToBullet(origin + motion));
    if (_tree) {
        _tree->shape.performRaycast(&nearest, nearest.m_from, nearest.m_to);
    }
    if (!nearest.normal) {
        return std::nullopt;
    }
    return Impact{nearest.m_hitFraction, origin + motion * nearest.m_hitFraction, *nearest.normal};
}

void TriangleMesh::Collect(const Bounds& local, const Pose& pose, std::vector<Convex>& triangles) const {
    if (_tree) {
        TriangleCollector collector(local, pose, triangles);
        _tree->shape.processAllTriangles(&collector, ToBullet(local.min), ToBullet(local.max));
    }
}

} // namespace tolvane::sim
