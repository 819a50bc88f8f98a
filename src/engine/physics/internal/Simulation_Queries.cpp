/*
 * Answers ray, sweep and overlap queries from the same trees that the step uses. Each query
 * gathers candidates by bounds, drops those that the filter rejects, and tests the exact shapes of
 * the rest. Triggers are searched only if the filter asks for them. Results and pieces pass
 * through shared scratch space, so queries can't be nested.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/scene/SceneObject.h"

namespace tolvane::sim {

namespace {

// A fixture without a body can't belong to the ignored one, so scenery is judged by its layer
// alone.
bool Passes(const Fixture& fixture, const QueryFilter& filter) {
    return Layers::Contains(filter.layers, fixture.owner->Object().Layer()) &&
           !(filter.ignoredBody && fixture.body && fixture.body->owner == filter.ignoredBody);
}

} // namespace

// Calls `visit` once per piece, so a mesh may come up many times. The visitor must not collect
// pieces itself, because `_pieces` is being walked.
template <class Visit>
void Simulation::ForEachPiece(const Bounds& region, const QueryFilter& filter, const Fixture* self, Visit visit) {
    for (const Broadphase* tree : {&_scenery, &_movers, &_triggers}) {
        if (tree == &_triggers && !filter.triggers) {
            continue;
        }
        tree->ForEachIn(region, [&](const Fixture& fixture) {
            if (Passes(fixture, filter) && (!self || MayTouch(*self, fixture))) {
                fixture.shape.CollectPieces(fixture.pose, region, _pieces);
                for (const Convex& piece : _pieces) {
                    visit(fixture, piece);
                }
            }
        });
    }
}

std::span<Simulation::Hit> Simulation::CastRay(const Vec3& origin, const Vec3& motion, const QueryFilter& filter) {
    _hits.clear();
    for (const Broadphase* tree : {&_scenery, &_movers, &_triggers}) {
        if (tree == &_triggers && !filter.triggers) {
            continue;
        }
        tree->ForEachAlong(origin, motion, [&](const Fixture& fixture) {
            if (!Passes(fixture, filter)) {
                return;
            }
            if (const std::optional<Impact> impact = fixture.shape.CastRay(fixture.pose, origin, motion)) {
                _hits.push_back({&fixture, *impact});
            }
        });
    }
    return _hits;
}

std::optional<Simulation::Hit> Simulation::CastSolid(const Convex& solid, const Vec3& motion, float gap,
                                                     const QueryFilter& filter, const Fixture* self) {
    // Covers the solid at both ends of its motion, widened by the gap, so that nothing it could
    // come near is left out.
    Bounds region = solid.WorldBounds().Expanded(gap);
    region.Include(Bounds{region.min + motion, region.max + motion});
    std::optional<Hit> first;
    ForEachPiece(region, filter, self, [&](const Fixture& fixture, const Convex& piece) {
        const std::optional<Impact> impact = Sweep(solid, motion, piece, gap);
        if (impact && (!first || impact->fraction < first->impact.fraction)) {
            first = Hit{&fixture, *impact};
        }
    });
    return first;
}

std::optional<Proximity> Simulation::DeepestOverlap(const Convex& solid, const QueryFilter& filter,
                                                    const Fixture* self) {
    std::optional<Proximity> deepest;
    ForEachPiece(solid.WorldBounds(), filter, self, [&](const Fixture&, const Convex& piece) {
        // The limit starts at 0, which admits overlaps only, and tightens with each find: after a
        // distance of -0.01, only something deeper replaces it.
        if (const std::optional<Proximity> near = Nearest(solid, piece, deepest ? deepest->distance : 0.0f)) {
            deepest = near;
        }
    });
    return deepest;
}

} // namespace tolvane::sim
