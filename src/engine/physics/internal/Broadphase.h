#pragma once

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Fixture.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace tolvane::sim {

/// A tree of fixtures by their bounds. It does no work for the ones that stand still.
class Broadphase {
public:
    void Insert(Fixture& fixture);
    void Remove(Fixture& fixture);
    /// Follows a change of the fixture's bounds.
    void Update(Fixture& fixture);
    /// Rebuilds the tree if it has grown much; insertions in scene order leave it lopsided.
    void Balance();

    /// The tree must not be changed from within `visit`.
    template <class Visit>
    void ForEachIn(const Bounds& region, Visit&& visit) const {
        if (_tree.m_root) {
            Descend(*_tree.m_root, VolumeOf(region), region, visit);
        }
    }

    /// Those whose bounds a segment passes through.
    template <class Visit>
    void ForEachAlong(const Vec3& origin, const Vec3& motion, Visit&& visit) const {
        if (_tree.m_root) {
            const Vec3 safe = glm::mix(motion, Vec3(1e-12f), glm::lessThan(glm::abs(motion), Vec3(1e-12f)));
            Trace(*_tree.m_root, origin, 1.0f / safe, visit);
        }
    }

private:
    static btDbvtVolume VolumeOf(const Bounds& bounds) {
        return btDbvtVolume::FromMM(ToBullet(bounds.min), ToBullet(bounds.max));
    }

    template <class Visit>
    static void Descend(const btDbvtNode& node, const btDbvtVolume& volume, const Bounds& region, Visit& visit) {
        if (!Intersect(node.volume, volume)) {
            return;
        }
        if (node.isinternal()) {
            Descend(*node.childs[0], volume, region, visit);
            Descend(*node.childs[1], volume, region, visit);
        } else if (auto& fixture = *static_cast<Fixture*>(node.data); fixture.bounds.Overlaps(region)) {
            visit(fixture);
        }
    }

    template <class Visit>
    static void Trace(const btDbvtNode& node, const Vec3& origin, const Vec3& inverseMotion, Visit& visit) {
        const Vec3 toMin = (FromBullet(node.volume.Mins()) - origin) * inverseMotion;
        const Vec3 toMax = (FromBullet(node.volume.Maxs()) - origin) * inverseMotion;
        const Vec3 entry = glm::min(toMin, toMax);
        const Vec3 exit = glm::max(toMin, toMax);
        if (std::max({entry.x, entry.y, entry.z, 0.0f}) > std::min({exit.x, exit.y, exit.z, 1.0f})) {
            return;
        }
        if (node.isinternal()) {
            Trace(*node.childs[0], origin, inverseMotion, visit);
            Trace(*node.childs[1], origin, inverseMotion, visit);
        } else {
            visit(*static_cast<Fixture*>(node.data));
        }
    }

    btDbvt _tree;
    int _insertedSinceBalance = 0;
};

} // namespace tolvane::sim
