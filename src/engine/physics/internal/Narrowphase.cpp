/*
 * Finds where two convex solids are nearest, when a moving one arrives, and which points should
 * carry a contact between them. Nearest runs Bullet's distance search over the cores and is the
 * base of both Sweep, which repeats it along the motion, and FindContacts, which takes a normal
 * from it and then clips the two facing faces against each other. Triangles may only stand as `b`,
 * where a cheap height test over their plane spares the full search. Normals point from `b` to `a`
 * throughout, and contact points lie on `b`.
 */
#include "engine/physics/internal/Narrowphase.h"

#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace tolvane::sim {

namespace {

/// A solid as Bullet's distance search sees it: centred on the origin, in the world's axes.
class SupportShape final : public btConvexInternalShape {
public:
    // The radius becomes Bullet's margin, which the search takes off the distance between the
    // cores. The solid is held by reference and must outlive this shape.
    explicit SupportShape(const Convex& convex) : _convex(convex) {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        m_collisionMargin = convex.radius;
    }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override {
        return ToBullet(_convex.CoreSupport(FromBullet(direction)));
    }
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* points,
                                                           int count) const override {
        for (int i = 0; i < count; ++i) {
            points[i] = localGetSupportingVertexWithoutMargin(directions[i]);
        }
    }
    // Bullet's interface demands an inertia, but a distance search has no use for one.
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "Convex"; }

private:
    const Convex& _convex;
};

/// How far `a` stands off the plane of a triangle; it is at least this far from the triangle.
float HeightOver(const Convex& a, const Convex& triangle, const Vec3& normal) {
    // The normal must point to a's side. A sphere of radius 0.5 with its centre 0.7 above the
    // plane stands 0.2 off it; a negative result means it reaches through.
    return glm::dot(a.pose.position - triangle.pose.position, normal) - a.Reach(-normal);
}

/// Cuts away what lies behind a plane.
Polygon Clip(const Polygon& polygon, const Vec3& origin, const Vec3& normal) {
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec3& from = polygon.corners[i];
        const Vec3& to = polygon.corners[(i + 1) % polygon.count];
        const float fromSide = glm::dot(from - origin, normal);
        const float toSide = glm::dot(to - origin, normal);
        // Corners exactly on the plane are kept.
        if (fromSide >= 0.0f) {
            kept.Add(from);
        }
        if ((fromSide >= 0.0f) != (toSide >= 0.0f)) {
            // The two sides differ here, so the divisor can't be zero. With 3 in front and -1
            // behind, the cut lies 3/4 of the way along. An edge of two corners is walked there
            // and back, so its cut point comes out twice.
            kept.Add(from + (to - from) * (fromSide / (fromSide - toSide)));
        }
    }
    return kept;
}

/// Calls `found(point on base, distance)` for the corners of the part of `top` that lies over `base`, seen along `up`.
template <class Found>
void ForEachCornerOver(Polygon top, const Polygon& base, const Vec3& up, Found found) {
    const auto& corners = base.corners;
    const Vec3 baseNormal = math::Normalized(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const float facing = glm::dot(baseNormal, up);
    // The base must have at least three corners. One seen nearly edge on, beyond about 84 degrees,
    // is given up, as dividing by `facing` would blow the distances up.
    if (std::abs(facing) < 0.1f) {
        return;
    }
    for (int i = 0; i < base.count; ++i) {
        const Vec3 edge = corners[(i + 1) % base.count] - corners[i];
        // Multiplying by `facing` turns each side plane inwards whichever way the base is wound.
        // Its length doesn't matter, since Clip uses only signs and ratios.
        top = Clip(top, corners[i], glm::cross(up, edge) * facing);
    }
    for (const Vec3& corner : top.Corners()) {
        // Measured along `up`, not square to the base: a corner 0.3 off a plane with `facing` 0.6
        // is 0.5 away.
        const float distance = glm::dot(corner - corners[0], baseNormal) / facing;
        found(corner - up * distance, distance);
    }
}

void AddFaceContacts(const Convex& a, const Convex& b, const Vec3& normal, float margin,
                     std::vector<Proximity>& contacts) {
    const Polygon faceA = a.FaceToward(-normal);
    const Polygon faceB = b.FaceToward(normal);
    const auto add = [&](const Vec3& point, float distance) {
        if (distance <= margin) {
            contacts.push_back({point, normal, distance});
        }
    };
    // The face of `b` is the base if it has an area, otherwise that of `a`. Two edges or points
    // add nothing here, which leaves FindContacts to supply the nearest point.
    if (faceB.count >= 3) {
        ForEachCornerOver(faceA, faceB, normal, add);
    } else if (faceA.count >= 3) {
        // With `a` as the base the points found lie on `a`, so they are moved back along the
        // normal onto `b`.
        ForEachCornerOver(faceB, faceA, -normal,
                          [&](const Vec3& onA, float distance) { add(onA - normal * distance, distance); });
    }
}

} // namespace

std::optional<Proximity> Nearest(const Convex& a, const Convex& b, float within) {
    // The height is a lower bound on the distance, so nothing within reach is lost by stopping
    // here.
    if (b.kind == Convex::Kind::Triangle && HeightOver(a, b, b.NormalToward(a.pose.position)) > within) {
        return std::nullopt;
    }
    const SupportShape shapeA(a);
    const SupportShape shapeB(b);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depthSolver;
    btGjkPairDetector detector(&shapeA, &shapeB, &simplex, &depthSolver);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    // Placing `a` at the origin keeps the numbers small, and so precise, far out in the world.
    // Rotations are already in the support points.
    input.m_transformB = ToBullet(Pose{b.pose.position - a.pose.position});
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!result.m_hasResult || !(result.m_distance <= within)) {
        return std::nullopt;
    }
    return Proximity{a.pose.position + FromBullet(result.m_pointInWorld), FromBullet(result.m_normalOnBInWorld),
                     result.m_distance};
}

std::optional<Impact> Sweep(Convex a, const Vec3& motion, const Convex& b, float gap) {
    constexpr int MaxIterations = 24;
    constexpr float Tolerance = 5e-4f; // m

    if (b.kind == Convex::Kind::Triangle) {
        const Vec3 normal = b.NormalToward(a.pose.position);
        // The lowest height during the whole motion. Starting 1 m up and sinking 0.4 m leaves 0.6
        // m, a miss for any smaller gap.
        if (HeightOver(a, b, normal) + std::min(glm::dot(motion, normal), 0.0f) > gap) {
            return std::nullopt;
        }
    }
    // The distance is a convex function of the fraction, so following its tangent never passes the impact.
    const Vec3 start = a.pose.position;
    float fraction = 0.0f;
    for (int i = 0; i < MaxIterations; ++i) {
        const std::optional<Proximity> near = Nearest(a, b);
        const float closing = near ? -glm::dot(motion, near->normal) : 0.0f;
        // Tested before the gap, so a solid that already touches may still slide along or leave.
        // Zero motion ends here as well.
        if (closing <= 1e-3f * glm::length(motion)) {
            return std::nullopt;
        }
        if (near->distance - gap < Tolerance) {
            return Impact{fraction, near->point, near->normal};
        }
        // With 1 m left to the gap and 4 m of closing over the whole motion, the fraction grows by
        // 0.25.
        fraction += (near->distance - gap) / closing;
        if (fraction > 1.0f) {
            return std::nullopt;
        }
        a.pose.position = start + motion * fraction;
    }
    return std::nullopt;
}

void FindContacts(const Convex& a, const Convex& b, float margin, std::vector<Proximity>& contacts) {
    const std::optional<Proximity> near = Nearest(a, b, margin);
    if (!near) {
        return;
    }
    // The list may already hold contacts from other pairs. An index survives the growth that would
    // invalidate an iterator.
    const std::size_t first = contacts.size();

    // A solid that slides over a mesh meets the edges between its triangles side on. When it lies about as deep in the
    // triangle's plane as in the triangle, it is resting on the surface, and only the surface's normal may push it.
    if (b.kind == Convex::Kind::Triangle) {
        constexpr float SeamDepth = 0.05f; // m
        const Vec3 surface = b.NormalToward(a.pose.position);
        // A height of -0.03 against a distance of -0.02 passes, since -0.03 > -0.07. A solid
        // beside the edge with a height of -0.5 fails and is pushed along the nearest normal
        // instead.
        if (HeightOver(a, b, surface) > near->distance - SeamDepth) {
            AddFaceContacts(a, b, surface, margin, contacts);
            // A touch shallower than 0.025 m is dropped even if the surface gave no contact; only
            // a deeper one goes on to the nearest normal.
            if (contacts.size() > first || near->distance > -SeamDepth / 2.0f) {
                return;
            }
        }
    }

    AddFaceContacts(a, b, near->normal, margin, contacts);
    const auto asDeep = [&](const Proximity& contact) { return contact.distance < near->distance + 0.01f; };
    // Clipping can miss the deepest spot, or everything. If the nearest distance is -0.05 and the
    // clipped contacts reach only -0.02, the nearest point is added.
    if (std::none_of(contacts.begin() + static_cast<std::ptrdiff_t>(first), contacts.end(), asDeep)) {
        contacts.push_back(*near);
    }
}

// Needs a `count` of at least 1. The contacts are reordered in place, with the deepest first.
void ReduceContacts(std::vector<Proximity>& contacts, std::size_t count) {
    if (contacts.size() <= count) {
        return;
    }
    std::iter_swap(contacts.begin(), std::ranges::min_element(contacts, {}, &Proximity::distance));
    for (auto next = contacts.begin() + 1; next != contacts.begin() + static_cast<std::ptrdiff_t>(count); ++next) {
        const auto novelty = [&](const Proximity& candidate) {
            float least = math::Infinity;
            for (auto kept = contacts.begin(); kept != next; ++kept) {
                // Normals count as well as places: two contacts at one point with perpendicular
                // normals differ by 2, as much as points 1.4 m apart. Duplicates score 0 and are
                // chosen last.
                least = std::min(least, math::LengthSquared(candidate.point - kept->point) +
                                            math::LengthSquared(candidate.normal - kept->normal));
            }
            return least;
        };
        std::iter_swap(next, std::ranges::max_element(next, contacts.end(), {}, novelty));
    }
    contacts.resize(count);
}

} // namespace tolvane::sim
