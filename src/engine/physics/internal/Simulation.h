#pragma once

#include "engine/physics/Physics.h"
#include "engine/physics/internal/Broadphase.h"
#include "engine/physics/internal/ContactSolver.h"
#include "engine/physics/internal/TouchTracker.h"
#include "engine/physics/internal/WheelSolver.h"

namespace tolvane::sim {

/// Steps bodies and answers queries. It owns nothing that it is given, and knows nothing of transforms or hooks.
///
/// Bullet supplies the trees, the distance search and the solver, but not the loop: its world visits every object in
/// every step, and a city is thousands of objects that never move. Here a step starts from the bodies that are awake.
class Simulation {
public:
    struct Hit {
        const Fixture* fixture = nullptr;
        Impact impact;
    };

    Simulation() { _collidesWith.fill(Layers::All); }

    void Add(Body& body);
    /// Its fixtures, wheels and links must have gone before.
    void Remove(Body& body);
    /// Its shape, body, `local` and `trigger` must be set, and the last two may not change until it is removed.
    void Add(Fixture& fixture);
    void Remove(Fixture& fixture);
    /// Follows a change of the fixture's shape or `local`.
    void Reshape(Fixture& fixture);
    void Add(Link& link);
    void Remove(Link& link);

    void Teleport(Body& body, const Pose& pose);
    void Wake(Body& body, float restingTime = 0.0f);
    /// It sleeps from the next step, unless something wakes it before.
    void PutToSleep(Body& body);
    bool IsSleeping(const Body& body) const;

    void SetLayersCollide(int first, int second, bool collide);
    /// The layers that things on this layer collide with.
    LayerMask CollidesWith(int layer) const { return _collidesWith.at(static_cast<std::size_t>(layer)); }
    bool MayTouch(const Fixture& first, const Fixture& second) const;

    void Step(float dt);
    std::span<Body* const> AwakeBodies() const { return _awake; }
    std::vector<TouchEvent>& Events() { return _touches.events; }

    /// Every fixture that a ray hits, in no order. The result lasts until the next query.
    std::span<Hit> CastRay(const Vec3& origin, const Vec3& motion, const QueryFilter& filter);
    /// The first fixture that a moving solid comes within `gap` of. `self`, if given, must be able to touch it.
    std::optional<Hit> CastSolid(const Convex& solid, const Vec3& motion, float gap, const QueryFilter& filter,
                                 const Fixture* self = nullptr);
    /// Where a solid overlaps anything deepest.
    std::optional<Proximity> DeepestOverlap(const Convex& solid, const QueryFilter& filter,
                                            const Fixture* self = nullptr);

private:
    Broadphase& TreeOf(const Fixture& fixture);
    void Refit(Fixture& fixture);
    void NudgeBodiesIn(const Bounds& region);
    template <class Visit>
    void ForEachObstacle(const Fixture& fixture, const Bounds& region, Visit visit);
    template <class Visit>
    void ForEachPiece(const Bounds& region, const QueryFilter& filter, const Fixture* self, Visit visit);

    void RetireSleepers();
    void Activate(Body& body);
    void FindGround(Wheel& wheel);
    std::optional<Hit> CastGround(const Wheel& wheel, const Vec3& origin, const Vec3& motion);
    void FindPatches(Body& body);
    void AddPatch(Fixture& fixture, Fixture& other);
    void WarmStart(Patch& patch) const;
    void PreventTunnelling(Body& body);
    void FindTriggers(Body& body);
    void UpdateRest();

    std::array<LayerMask, Layers::Count> _collidesWith{};
    Broadphase _scenery;
    Broadphase _movers;
    Broadphase _triggers;
    std::vector<Body*> _awake;
    std::vector<Link*> _links;
    std::uint32_t _lastId = 0;
    std::uint64_t _stepCount = 0;
    float _dt = 0.0f;

    WheelSolver _wheelSolver;
    ContactSolver _contactSolver;
    TouchTracker _touches;
    std::vector<Patch> _patches;
    std::vector<Patch> _previousPatches; // by key; their fixtures may be gone

    // Scratch space.
    std::vector<Convex> _pieces;
    std::vector<Proximity> _contacts;
    std::vector<Hit> _hits;
};

} // namespace tolvane::sim
