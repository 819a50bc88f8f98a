/*
 * Answers queries against the simulation after bringing it up to date with the transforms. Ray
 * queries all end in CastRayAll, which sorts the hits and fills the caller's buffer; capsule casts
 * and overlap tests ask the simulation directly. Hits come back as fractions of the motion and
 * leave as distances.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsSystem.h"

#include <algorithm>

namespace tolvane::Physics {

namespace {

constexpr float LongestCast = 10'000.0f; // m

sim::Simulation& Synced() {
    auto& system = System::Get<PhysicsSystem>();
    system.Sync();
    return system.simulation;
}

CastHit ToCastHit(const sim::Simulation::Hit& hit, float length) {
    // A fraction of 0.25 on an 8 m cast is a distance of 2 m.
    return {hit.fixture->owner, hit.impact.point, hit.impact.normal, hit.impact.fraction * length};
}

} // namespace

std::optional<CastHit> CastRay(const Ray& ray, float maxDistance, const QueryFilter& filter) {
    CastHit nearest;
    // A buffer of one is enough, since the hits are sorted before they are copied.
    return CastRayAll(ray, maxDistance, {&nearest, 1}, filter).empty() ? std::nullopt : std::optional(nearest);
}

std::span<CastHit> CastRayAll(const Ray& ray, float maxDistance, std::span<CastHit> buffer, const QueryFilter& filter) {
    // The cap lets callers pass infinity and still get a finite motion.
    const float length = std::min(maxDistance, LongestCast);
    const Vec3 motion = math::Normalized(ray.direction) * length;
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(length > 0.0f) || !math::IsFinite(ray.origin + motion)) {
        return {};
    }
    const std::span hits = Synced().CastRay(ray.origin, motion, filter);
    // Hits at equal distance are ordered by fixture id, so ties do not depend on the order in
    // which they were found.
    std::ranges::sort(hits, {}, [](const auto& hit) { return std::pair(hit.impact.fraction, hit.fixture->id); });
    // When the buffer is too small, the farthest hits are the ones dropped.
    buffer = buffer.first(std::min(buffer.size(), hits.size()));
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = ToCastHit(hits[i], length);
    }
    return buffer;
}

std::optional<CastHit> CastLine(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
    // The direction need not be unit length, as CastRayAll normalizes it. Equal ends give length 0
    // and so no hit.
    return CastRay({from, to - from}, glm::distance(from, to), filter);
}

std::optional<CastHit> CastCapsule(const Vec3& from, const Vec3& to, float radius, const Vec3& direction,
                                   float maxDistance, const QueryFilter& filter) {
    // A negative distance becomes 0, so the solid never sweeps backwards.
    const float length = math::Clamp(maxDistance, 0.0f, LongestCast);
    const auto hit =
        Synced().CastSolid(sim::Convex::Capsule(from, to, radius), math::Normalized(direction) * length, 0.0f, filter);
    return hit ? std::optional(ToCastHit(*hit, length)) : std::nullopt;
}

bool OverlapsBox(const Pose& center, const Vec3& halfExtents, const QueryFilter& filter) {
    return Synced().DeepestOverlap(sim::Convex::Box(center, halfExtents), filter).has_value();
}

bool OverlapsCapsule(const Vec3& from, const Vec3& to, float radius, const QueryFilter& filter) {
    return Synced().DeepestOverlap(sim::Convex::Capsule(from, to, radius), filter).has_value();
}

void SetLayersCollide(int first, int second, bool collide) {
    System::Get<PhysicsSystem>().simulation.SetLayersCollide(first, second, collide);
}

void SyncTransforms() {
    System::Get<PhysicsSystem>().Sync();
}

} // namespace tolvane::Physics
