/*
 * Keeps bodies, fixtures and links in step with one another and advances them. Changes between
 * steps update the trees and wake the bodies they may concern. A step retires sleepers, gives
 * awake bodies their free velocity while gathering contact patches, solves these, moves the
 * bodies, pulls back those that went too far, and reports touches. The order matters, since each
 * stage reads what the one before left in `_awake`, `_patches` and the fixtures' bounds. `_pieces`
 * and `_contacts` are scratch space that the stages share.
 */
#include "engine/physics/internal/Simulation.h"

#include "engine/physics/CastWheel.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane::sim {

namespace {

constexpr float ContactMargin = 0.02f; // m apart at which the solver begins to watch a contact
constexpr float SleepTime = 0.5f;      // s of rest
constexpr float RestSpeed = 0.08f;     // m/s
constexpr float RestSpin = 0.15f;      // rad/s

// Fixtures without a body are scenery, so null is a valid argument and counts as not dynamic.
bool IsDynamic(const Body* body) {
    return body && !body->kinematic;
}

Vec3 VelocityAt(const Fixture& fixture, const Vec3& point) {
    return fixture.body ? fixture.body->VelocityAt(point) : math::Zero;
}

const SurfaceMaterial& MaterialOf(const Fixture& fixture) {
    static const SurfaceMaterial Plain;
    return fixture.owner->material ? *fixture.owner->material : Plain;
}

} // namespace

void Simulation::Add(Body& body) {
    // Bodies and fixtures draw their ids from one counter that starts at 1, which leaves 0 for
    // those that aren't in the simulation.
    body.id = ++_lastId;
    body.previousPose = body.pose;
    Wake(body);
}

void Simulation::Remove(Body& body) {
    if (std::exchange(body.awake, false)) {
        std::erase(_awake, &body);
    }
    body.id = 0;
}

void Simulation::Add(Fixture& fixture) {
    fixture.id = ++_lastId;
    if (fixture.body) {
        fixture.body->fixtures.push_back(&fixture);
        fixture.body->massIsStale = true;
    }
    // The fixture has no leaf yet, so this only computes the pose and bounds that the insertion
    // below needs.
    Refit(fixture);
    TreeOf(fixture).Insert(fixture);
    // Only awake bodies look for triggers, so one that sleeps inside the new trigger has to be
    // woken to notice it.
    if (fixture.trigger) {
        NudgeBodiesIn(fixture.bounds);
    }
}

void Simulation::Remove(Fixture& fixture) {
    // Comes first, while the fixture still has its body, through which a sibling is found to take
    // over its touches.
    _touches.Forget(fixture);
    TreeOf(fixture).Remove(fixture);
    if (fixture.body) {
        std::erase(fixture.body->fixtures, &fixture);
        fixture.body->massIsStale = true;
    }
    if (!fixture.trigger) {
        // What rested on the fixture must find out that its support is gone. By now the fixture
        // has left its tree, so it isn't found itself.
        NudgeBodiesIn(fixture.bounds);
    }
    fixture.id = 0;
}

void Simulation::Reshape(Fixture& fixture) {
    // Once for the old bounds and once for the new: a body may lose its support or be met by the
    // new shape.
    NudgeBodiesIn(fixture.bounds);
    Refit(fixture);
    NudgeBodiesIn(fixture.bounds);
    if (fixture.body) {
        fixture.body->massIsStale = true;
    }
}

void Simulation::Add(Link& link) {
    _links.push_back(&link);
    // The connected body needs no call of its own: Activate wakes everything in `jointed`.
    Wake(*link.body);
    if (link.connected) {
        link.body->jointed.push_back(link.connected);
        link.connected->jointed.push_back(link.body);
    }
}

void Simulation::Remove(Link& link) {
    std::erase(_links, &link);
    Wake(*link.body);
    if (link.connected) {
        // Erases a single entry, because two links may join the same pair, which must stay exempt
        // from collision until the last of them goes. The link must have been added, or there is
        // no entry to find.
        link.body->jointed.erase(std::ranges::find(link.body->jointed, link.connected));
        link.connected->jointed.erase(std::ranges::find(link.connected->jointed, link.body));
    }
}

void Simulation::Teleport(Body& body, const Pose& pose) {
    // With both poses equal, the jump is not taken for a path that could cross triggers on its
    // way.
    body.pose = body.previousPose = pose;
    body.target.reset();
    body.teleported = true;
    Wake(body);
    for (Fixture* fixture : body.fixtures) {
        // Must precede the refit, while the bounds still show the place that the body leaves.
        NudgeBodiesIn(fixture->bounds);
        Refit(*fixture);
    }
}

// A body that is awake keeps the shorter rest: at 0.3 s, a call with 0.499 changes nothing, while
// a call with 0 starts the count afresh. A sleeping body takes the given time as it is and joins
// `_awake` once.
void Simulation::Wake(Body& body, float restingTime) {
    body.restingTime = body.awake ? std::min(body.restingTime, restingTime) : restingTime;
    if (!std::exchange(body.awake, true)) {
        _awake.push_back(&body);
        _touches.Woke(body);
    }
}

// The body stays in `_awake` until RetireSleepers finds its resting time at the start of the next
// step. A call to Wake before then lowers the time again.
void Simulation::PutToSleep(Body& body) {
    body.velocity = body.angularVelocity = math::Zero;
    body.restingTime = SleepTime;
}

bool Simulation::IsSleeping(const Body& body) const {
    return !body.awake || body.restingTime >= SleepTime;
}

void Simulation::SetLayersCollide(int first, int second, bool collide) {
    // Both directions are set, so the masks stay symmetric and MayTouch needs to look up only the
    // first layer.
    for (const auto& [layer, other] : {std::pair(first, second), std::pair(second, first)}) {
        LayerMask& mask = _collidesWith.at(static_cast<std::size_t>(layer));
        mask = collide ? mask | Layers::Bit(other) : mask & ~Layers::Bit(other);
    }
}

// Parts of one body and bodies joined by a link never touch. Otherwise the layers must collide,
// and neither collider may exclude the other's layer.
bool Simulation::MayTouch(const Fixture& first, const Fixture& second) const {
    if (first.body && (first.body == second.body || std::ranges::count(first.body->jointed, second.body) > 0)) {
        return false;
    }
    const int firstLayer = first.owner->Object().Layer();
    const int secondLayer = second.owner->Object().Layer();
    return Layers::Contains(CollidesWith(firstLayer) & ~first.owner->excludedLayers, secondLayer) &&
           !Layers::Contains(second.owner->excludedLayers, firstLayer);
}

Broadphase& Simulation::TreeOf(const Fixture& fixture) {
    // The trigger flag outranks the body, so a trigger carried by a body is in `_triggers` and
    // doesn't act as an obstacle.
    return fixture.trigger ? _triggers : fixture.body ? _movers : _scenery;
}

void Simulation::Refit(Fixture& fixture) {
    // Without a body, `local` is already the pose in the world.
    fixture.pose = fixture.body ? fixture.body->pose * fixture.local : fixture.local;
    fixture.bounds = fixture.shape.BoundsAt(fixture.pose);
    if (fixture.leaf) {
        TreeOf(fixture).Update(fixture);
    }
}

/// Wakes them for one step, in which they find out whether anything has changed for them.
void Simulation::NudgeBodiesIn(const Bounds& region) {
    // Every fixture in `_movers` has a body, so the dereference holds. At 0.499 s a body survives
    // RetireSleepers; if it stays still for a step of 0.02 s, it reaches 0.519 and is retired at
    // the start of the next.
    _movers.ForEachIn(region.Expanded(ContactMargin), [&](Fixture& other) { Wake(*other.body, SleepTime - 1e-3f); });
}

// Triggers are left out. The fixture may come up in the search itself, but MayTouch rejects its
// own body.
template <class Visit>
void Simulation::ForEachObstacle(const Fixture& fixture, const Bounds& region, Visit visit) {
    for (const Broadphase* tree : {&_scenery, &_movers}) {
        tree->ForEachIn(region, [&](Fixture& other) {
            if (MayTouch(fixture, other)) {
                visit(other);
            }
        });
    }
}

void Simulation::Step(float dt) {
    _dt = dt;
    ++_stepCount;
    _scenery.Balance();
    _movers.Balance();
    _triggers.Balance();
    RetireSleepers();

    // Kinematic bodies come first, so that the others meet them at their speed. The list grows as sleepers are hit.
    std::swap(_patches, _previousPatches);
    // WarmStart looks patches up by binary search, which needs them in key order.
    std::ranges::sort(_previousPatches, {}, &Patch::key);
    _patches.clear();
    for (const bool kinematic : {true, false}) {
        // Goes by index, because Activate can append to `_awake` and so invalidate iterators.
        // Bodies woken on the way get their turn in the same loop.
        for (std::size_t i = 0; i < _awake.size(); ++i) {
            if (_awake[i]->kinematic == kinematic) {
                Activate(*_awake[i]);
            }
        }
    }
    // Taken before the solver changes the velocities, so that touch events and the next warm start
    // know how fast the two met. A patch has at least one point.
    for (Patch& patch : _patches) {
        const Vec3& point = patch.points[0].contact.point;
        patch.relativeVelocity = VelocityAt(*patch.b, point) - VelocityAt(*patch.a, point);
    }
    _contactSolver.Solve(_patches, _links, dt);

    // All bodies move before any is checked, so that the checks below meet every fixture where the
    // step has left it.
    for (Body* body : _awake) {
        body->Advance(dt);
        for (Fixture* fixture : body->fixtures) {
            Refit(*fixture);
        }
    }
    for (std::size_t i = 0; i < _awake.size(); ++i) {
        // A body is pulled back before it looks for triggers, or it could set off one behind the
        // wall that stopped it.
        PreventTunnelling(*_awake[i]);
        FindTriggers(*_awake[i]);
    }
    for (const Patch& patch : _patches) {
        _touches.NoteContact(patch);
    }
    // Has to follow all the notes of the step, since a touch without one is taken to have ended or
    // gone dormant.
    _touches.FinishStep();
    UpdateRest();
}

void Simulation::RetireSleepers() {
    for (Body* body : _awake) {
        // Done for those about to retire too, so that their last movement doesn't linger between
        // the two poses.
        body->previousPose = body->pose;
        body->putToSleep = false;
        if (body->restingTime >= SleepTime) {
            body->awake = false;
            body->velocity = body->angularVelocity = math::Zero;
        }
    }
    std::erase_if(_awake, [](const Body* body) { return !body->awake; });
}

/// Gives a body the velocity that it would have if it touched nothing, and finds what it does touch.
void Simulation::Activate(Body& body) {
    // Fixture changes only mark the mass as stale, so any number of them costs one measurement,
    // made when the body is next active.
    if (body.massIsStale) {
        body.MeasureShape();
    }
    body.visitedInStep = _stepCount;
    body.Accelerate(Physics::Gravity, _dt);
    for (Body* other : body.jointed) {
        Wake(*other, body.restingTime);
    }
    if (body.kinematic) {
        // A kinematic body that has moved nudges the dynamic ones in its way. It collects no
        // patches itself: they find it from their side, so `a` in a patch belongs to a dynamic
        // body.
        for (const Fixture* fixture : body.fixtures) {
            _movers.ForEachIn(fixture->bounds, [&](Fixture& other) {
                if (IsDynamic(other.body) && body.restingTime == 0.0f && MayTouch(*fixture, other)) {
                    Wake(*other.body, SleepTime - 1e-3f);
                }
            });
        }
        return;
    }
    if (!body.wheels.empty()) {
        for (Wheel* wheel : body.wheels) {
            FindGround(*wheel);
        }
        _wheelSolver.Solve(body, glm::length(Physics::Gravity), _dt);
    }
    body.teleported = false;
    FindPatches(body);
}

// The ray runs from the mount to the lowest point the tyre can reach. With a suspension of 0.3 and
// a radius of 0.35 the reach is 0.65, and a hit at fraction 0.8 gives a distance of 0.52.
void Simulation::FindGround(Wheel& wheel) {
    const Body& body = *wheel.body;
    const Pose mount = body.pose * wheel.mount;
    const float reach = wheel.parameters->suspension.distance + wheel.parameters->radius;
    const Vec3 down = -mount.Up() * reach;

    // Cleared first, so that a wheel in the air keeps no ground from an earlier step.
    wheel.ground = {};
    const std::optional<Hit> hit = CastGround(wheel, mount.position, down);
    if (!hit) {
        return;
    }
    const Impact& impact = hit->impact;
    const float distance = impact.fraction * reach;
    wheel.ground = {.fixture = hit->fixture,
                    .distance = distance,
                    .point = impact.point,
                    .normal = impact.normal,
                    .velocity = VelocityAt(*hit->fixture, impact.point)};

    // The solver would take the slope under the hub to go on for the whole step; where the hub will be by then shows
    // whether it does. From city speeds on, a step is longer than the face of a kerb. Ground that runs level or falls
    // away under the hub can't rise against it, and the solver doesn't look ahead there, so neither does the ray.
    if (WheelSolver::SlopeClimb(body, wheel.ground, WheelSolver::HubUp(body, wheel)) <= 0.0f) {
        return;
    }
    // Measured against the ground's own motion: a car standing on a moving platform has no path to
    // look along.
    const Vec3 path = math::ProjectOnPlane(body.VelocityAt(mount.position) - wheel.ground.velocity, mount.Up()) * _dt;
    if (glm::length(path) > 0.01f) {
        const std::optional<Hit> ahead = CastGround(wheel, mount.position + path, down);
        // A miss counts as ground at full reach, which is how an edge looks to the wheel.
        wheel.ground.distanceAhead = ahead ? ahead->impact.fraction * reach : reach;
    }
}

/// The nearest thing along the ray that can carry the wheel.
std::optional<Simulation::Hit> Simulation::CastGround(const Wheel& wheel, const Vec3& origin, const Vec3& motion) {
    constexpr float SteepestGround = 0.35f; // cosine; anything steeper is a wall, which the body's collider meets
    constexpr float LightestGround = 0.2f;  // of the body's mass; anything lighter could not carry it

    const Body& body = *wheel.body;
    const Vec3 up = -math::Normalized(motion);
    const int layer = wheel.owner->Object().Layer();
    std::optional<Hit> nearest;
    for (const Hit& hit : CastRay(origin, motion, {CollidesWith(layer)})) {
        const Fixture& fixture = *hit.fixture;
        // A wheel has no fixture to give to MayTouch, so its rules on body and layers are repeated
        // here. Scenery and kinematic bodies carry any weight; under a car of 1200, a dynamic body
        // needs at least 240.
        const bool carries = fixture.body != &body && !Layers::Contains(fixture.owner->excludedLayers, layer) &&
                             glm::dot(hit.impact.normal, up) > SteepestGround &&
                             !(IsDynamic(fixture.body) && fixture.body->Mass() < body.Mass() * LightestGround);
        if (carries && (!nearest || hit.impact.fraction < nearest->impact.fraction)) {
            nearest = hit;
        }
    }
    return nearest;
}

void Simulation::FindPatches(Body& body) {
    for (Fixture* fixture : body.fixtures) {
        if (fixture->trigger || !fixture->shape.IsConvex()) {
            continue;
        }
        ForEachObstacle(*fixture, fixture->bounds.Expanded(ContactMargin), [&](Fixture& other) {
            // Two dynamic bodies would otherwise find each other twice. Whichever is activated
            // first makes the patch, and `visitedInStep` tells the second to leave it.
            const bool foundFromThere = IsDynamic(other.body) && other.body->visitedInStep == _stepCount;
            if (!foundFromThere) {
                AddPatch(*fixture, other);
            }
        });
    }
}

void Simulation::AddPatch(Fixture& fixture, Fixture& other) {
    const Convex solid = fixture.shape.At(fixture.pose);
    other.shape.CollectPieces(other.pose, fixture.bounds.Expanded(ContactMargin), _pieces);
    _contacts.clear();
    for (const Convex& piece : _pieces) {
        FindContacts(solid, piece, ContactMargin, _contacts);
    }
    if (_contacts.empty()) {
        return;
    }
    // Keeps the contacts within the patch's fixed array, which the loop below fills without a
    // check.
    ReduceContacts(_contacts, Patch::MaxPoints);

    Patch& patch = _patches.emplace_back(Patch{&fixture, &other, std::uint64_t{fixture.id} << 32 | other.id});
    patch.friction = std::min(MaterialOf(fixture).friction, MaterialOf(other).friction);
    patch.bounce = (MaterialOf(fixture).bounce + MaterialOf(other).bounce) / 2.0f;
    for (const Proximity& contact : _contacts) {
        // The point is also kept in the first fixture's frame, where it can be recognised in the
        // next step although the body has moved.
        patch.points[patch.count++] = {contact, fixture.pose.InverseTransformPoint(contact.point)};
    }
    WarmStart(patch);
    if (IsDynamic(other.body)) {
        // The other body wakes only as far as this one: from a body that has rested for 0.3 s, a
        // sleeper starts at 0.3 s and not at 0.
        Wake(*other.body, fixture.body->restingTime);
    }
}

/// Resting contacts start from the last step's impulses, or stacks would sag. A blow must not be dealt twice.
void Simulation::WarmStart(Patch& patch) const {
    const auto previous = std::ranges::lower_bound(_previousPatches, patch.key, {}, &Patch::key);
    if (previous == _previousPatches.end() || previous->key != patch.key ||
        glm::dot(previous->relativeVelocity, previous->points[0].contact.normal) > 1.0f) {
        return;
    }
    for (const Patch::Point& old : previous->Points()) {
        const auto distance = [&](const Patch::Point& point) { return glm::distance(point.onA, old.onA); };
        if (Patch::Point& nearest = *std::ranges::min_element(patch.Points(), {}, distance);
            distance(nearest) < 0.05f) {
            // Adds rather than assigns, since two old points may share a nearest new one. An old
            // point with no new one within 5 cm loses its impulse.
            nearest.impulse += old.impulse;
        }
    }
}

/// Pulls a body that has sunk deep into something, or passed through it, back to where it struck. It keeps its
/// velocity, so that the next step finds an ordinary contact and reports the whole blow.
void Simulation::PreventTunnelling(Body& body) {
    constexpr float StrikeDepth = 0.02f; // m

    if (body.kinematic) {
        return;
    }
    const Vec3 motion = body.velocity * _dt;
    float fraction = 1.0f;
    for (const Fixture* fixture : body.fixtures) {
        const Vec3 extents = fixture->bounds.Extents();
        // Half the smallest extent, within limits: 0.1 gives a tolerance of 0.05. In a step of
        // 0.02 s, a body at 2 m/s moves 0.04 and is skipped, while one at 10 m/s moves 0.2 and is
        // swept.
        const float tolerance = math::Clamp(0.5f * std::min({extents.x, extents.y, extents.z}), 0.03f, 0.2f);
        if (fixture->trigger || !fixture->shape.IsConvex() || glm::length(motion) < tolerance) {
            continue;
        }
        // The body has already moved, so the motion is taken off to get back to the start. The
        // sweep uses the final rotation throughout.
        const Convex solid = fixture->shape.At({fixture->pose.position - motion, fixture->pose.rotation});
        Bounds region = fixture->bounds;
        region.Include(Bounds{region.min - motion, region.max - motion});
        ForEachObstacle(*fixture, region, [&](const Fixture& other) {
            if (IsDynamic(other.body) && other.body->awake && other.body->Mass() < body.Mass()) {
                return; // the lighter one gives way
            }
            other.shape.CollectPieces(other.pose, region, _pieces);
            for (const Convex& piece : _pieces) {
                std::optional<Impact> impact = Sweep(solid, motion, piece, -StrikeDepth);
                if (impact && impact->fraction == 0.0f) {
                    // Already in contact, and rolling over it: only a further plunge is stopped.
                    const float depth = Nearest(solid, piece).value_or(Proximity{}).distance;
                    // Measured from the depth at the start: at a distance of -0.03 and with a
                    // tolerance of 0.05, the strike comes at -0.08.
                    impact = Sweep(solid, motion, piece, depth - tolerance);
                }
                // Only the part of the remaining motion that goes into the surface counts. A
                // straight motion of 0.5 stopped at 0.6 has 0.2 left, which exceeds a tolerance of
                // 0.05; a body sliding along a wall has almost none.
                if (impact && -glm::dot(motion, impact->normal) * (1.0f - impact->fraction) > tolerance) {
                    fraction = std::min(fraction, impact->fraction);
                }
            }
        });
    }
    if (fraction < 1.0f) {
        body.pose.position -= motion * (1.0f - fraction);
        for (Fixture* fixture : body.fixtures) {
            Refit(*fixture);
        }
    }
}

/// The path of the step counts too, or a fast car would skip a finish line.
void Simulation::FindTriggers(Body& body) {
    // Points from the present position back to the previous one, so the sweep below runs the step
    // in reverse.
    const Vec3 path = body.previousPose.position - body.pose.position;
    for (Fixture* fixture : body.fixtures) {
        if (fixture->trigger) {
            // A trigger that travels with a body may reach sleepers, which don't search for
            // triggers until they wake.
            NudgeBodiesIn(fixture->bounds);
        }
        if (fixture->trigger || !fixture->shape.IsConvex()) {
            continue;
        }
        Bounds region = fixture->bounds;
        region.Include(Bounds{region.min + path, region.max + path});
        _triggers.ForEachIn(region, [&](Fixture& trigger) {
            if (!MayTouch(*fixture, trigger)) {
                return;
            }
            const Convex solid = fixture->shape.At(fixture->pose);
            trigger.shape.CollectPieces(trigger.pose, region, _pieces);
            if (std::ranges::any_of(_pieces, [&](const Convex& piece) {
                    return Nearest(solid, piece, 0.0f) || Sweep(solid, path, piece, 0.0f);
                })) {
                _touches.NoteOverlap(*fixture, trigger);
            }
        });
    }
}

/// Bodies that lean on each other share the shortest of their rests, and so fall asleep together.
void Simulation::UpdateRest() {
    // A kinematic body counts as rested as soon as it holds its pose for a step. Others need 0.5 s
    // of stillness, about 25 steps of 0.02 s, and a body with wheels doesn't build up rest at all.
    for (Body* body : _awake) {
        const bool still = glm::length(body->velocity) < RestSpeed && glm::length(body->angularVelocity) < RestSpin;
        if (body->kinematic) {
            body->restingTime = body->pose == body->previousPose ? SleepTime : 0.0f;
        } else {
            body->restingTime = still && body->wheels.empty() ? body->restingTime + _dt : 0.0f;
        }
    }
    for (const Patch& patch : _patches) {
        if (Body* other = patch.b->body; IsDynamic(other)) {
            // With rests of 0.4 and 0.2, both go on from 0.2. This is one pass in patch order, so
            // a restless body at the end of a long chain may take several steps to reach the other
            // end.
            patch.a->body->restingTime = other->restingTime = std::min(patch.a->body->restingTime, other->restingTime);
        }
    }
}

} // namespace tolvane::sim
