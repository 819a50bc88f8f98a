#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Pose.h"
#include "engine/math/Ray.h"
#include "engine/scene/Layers.h"

#include <optional>
#include <span>

namespace tolvane {

class Collider;
class RigidBody;

/// What a query can find.
struct QueryFilter {
    LayerMask layers = Layers::All;
    bool triggers = false;
    const RigidBody* ignoredBody = nullptr; // with all its colliders
};

struct CastHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

/// Questions to the physics of the running scene. They see colliders where the last step, or game code since, has put
/// them; not at the interpolated poses that frames draw. None allocates.
namespace Physics {

inline constexpr Vec3 Gravity{0.0f, -9.81f, 0.0f};

/// The nearest hit. Meshes are hit from both sides; a ray does not hit a convex collider that it starts in.
std::optional<CastHit> CastRay(const Ray& ray, float maxDistance, const QueryFilter& filter = {});
/// The nearest hits that fit into `buffer`, nearest first; one for each collider.
std::span<CastHit> CastRayAll(const Ray& ray, float maxDistance, std::span<CastHit> buffer,
                              const QueryFilter& filter = {});
std::optional<CastHit> CastLine(const Vec3& from, const Vec3& to, const QueryFilter& filter = {});
/// Moves a capsule, given by the centres of its ends, along a unit direction. What it starts in is hit at distance 0
/// unless the capsule is on its way out.
std::optional<CastHit> CastCapsule(const Vec3& from, const Vec3& to, float radius, const Vec3& direction,
                                   float maxDistance, const QueryFilter& filter = {});
inline std::optional<CastHit> CastSphere(const Ray& ray, float radius, float maxDistance,
                                         const QueryFilter& filter = {}) {
    return CastCapsule(ray.origin, ray.origin, radius, ray.direction, maxDistance, filter);
}

/// Whether anything reaches into the solid. A mesh counts by its surface.
bool OverlapsBox(const Pose& center, const Vec3& halfExtents, const QueryFilter& filter = {});
bool OverlapsCapsule(const Vec3& from, const Vec3& to, float radius, const QueryFilter& filter = {});

/// Every layer collides with every other until this says otherwise. Triggers and wheels obey it too.
void SetLayersCollide(int first, int second, bool collide);

/// Takes over what game code has done to transforms and colliders. Every step and every query does this by itself.
void SyncTransforms();

} // namespace Physics

} // namespace tolvane
