/*
 * Solves contacts and joints together with Bullet's sequential impulse solver, without a Bullet
 * world. `Solve` mirrors the awake bodies that take part, turns patches into manifolds and links
 * into constraints, runs them as one group and copies velocities, corrected poses and contact
 * impulses back. Sleeping bodies stand in as scenery. The pointer lists say how much of each pool
 * is in use, and `solverIndex` ties a body to its mirror during the solve.
 */
#include "engine/physics/internal/ContactSolver.h"

#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <deque>

namespace tolvane::sim {

namespace {

btContactSolverInfo SolverSettings(float dt) {
    btContactSolverInfo settings;
    settings.m_timeStep = dt;
    settings.m_numIterations = 12;
    settings.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    settings.m_linearSlop = 0.004f;
    // Overlap is always undone by moving the bodies, never by speeding them up, which would throw them.
    settings.m_splitImpulse = 1;
    settings.m_splitImpulsePenetrationThreshold = 0.0f;
    // With the slop of 4 mm, an overlap of 14 mm has 10 mm to undo, of which about 4 mm go in one
    // step.
    settings.m_erp2 = 0.4f;
    // Slower impacts do not bounce, which lets things come to rest.
    settings.m_restitutionVelocityThreshold = 2.0f;
    return settings;
}

/// Bullet's limits: equal locks an axis, crossed frees it.
Vec2 LimitsOf(const JointFreedom& freedom, float unit) {
    switch (freedom.motion) {
    case JointFreedom::Motion::Limited:
        return Vec2(freedom.low, freedom.high) * unit;
    case JointFreedom::Motion::Free:
        return {1.0f, -1.0f};
    default:
        return {0.0f, 0.0f};
    }
}

} // namespace

/// Bullet's objects last for one solve only; their memory is kept for the next.
struct ContactSolver::Workspace {
    btRigidBody& Mirror(const Body& body, bool movable);
    btRigidBody& SolverBody(Body* body);
    void AddPatch(const Patch& patch);
    void AddLink(const Link& link);
    void WriteBack(std::span<Patch> patches);

    btSequentialImpulseConstraintSolver solver;
    btRigidBody scenery{0.0f, nullptr, nullptr};
    // Deques, because the solver's lists and the constraints hold addresses of elements while the
    // pools grow; a vector would move them.
    std::deque<btRigidBody> mirrorPool;
    std::deque<btPersistentManifold> manifoldPool;
    std::deque<std::optional<btGeneric6DofSpring2Constraint>> constraintPool;

    std::vector<btCollisionObject*> mirrors;
    std::vector<btPersistentManifold*> manifolds;
    std::vector<btTypedConstraint*> constraints;
    std::vector<Body*> bodies;
};

btRigidBody& ContactSolver::Workspace::Mirror(const Body& body, bool movable) {
    if (mirrors.size() == mirrorPool.size()) {
        // Clearing the flags switches off the gyroscopic torque that Bullet applies by default.
        mirrorPool.emplace_back(0.0f, nullptr, nullptr).setFlags(0);
    }
    btRigidBody& mirror = mirrorPool[mirrors.size()];
    const float mass = movable ? body.Mass() : 0.0f;
    mirror.setMassProps(mass, ToBullet(body.unitInertia * mass));
    // Set after the mass, because `setMassProps` changes the static flag itself. As a kinematic
    // object, an immovable mirror keeps its velocity in the solve and can carry others along.
    mirror.setCollisionFlags(movable ? 0 : btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet's bodies turn about their own origin, so the mirror sits at the centre of mass.
    mirror.setWorldTransform(ToBullet(Pose{body.Center(), body.pose.rotation}));
    // The inertia in the world's axes depends on the rotation that has just been set.
    mirror.updateInertiaTensor();
    mirror.setLinearVelocity(ToBullet(body.velocity));
    mirror.setAngularVelocity(ToBullet(body.angularVelocity));
    mirrors.push_back(&mirror);
    return mirror;
}

btRigidBody& ContactSolver::Workspace::SolverBody(Body* body) {
    // A sleeping body is as immovable as the ground here, and gets neither a mirror nor new
    // velocities.
    if (!body || !body->awake) {
        return scenery;
    }
    if (body->solverIndex < 0) {
        // Taken before `Mirror` adds its entry, so it is the slot that `Mirror` is about to fill.
        // Later patches and links of this body find the same mirror.
        body->solverIndex = static_cast<int>(mirrors.size());
        bodies.push_back(body);
        Mirror(*body, !body->kinematic);
    }
    return mirrorPool[static_cast<std::size_t>(body->solverIndex)];
}

void ContactSolver::Workspace::AddPatch(const Patch& patch) {
    if (manifolds.size() == manifoldPool.size()) {
        // With such a large processing threshold, Bullet skips no contact because of its distance.
        manifoldPool.emplace_back(nullptr, nullptr, 0, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    }
    btPersistentManifold& manifold = manifoldPool[manifolds.size()];
    manifold.setBodies(&SolverBody(patch.a->body), &SolverBody(patch.b->body));
    // Set before the points are written, as Bullet checks indices against it in debug builds. A
    // manifold has room for four points, which a patch must not exceed.
    manifold.setNumContacts(static_cast<int>(patch.count));
    for (int i = 0; const Patch::Point& source : patch.Points()) {
        const Proximity& contact = source.contact;
        btManifoldPoint& point = manifold.getContactPoint(i++);
        // Assigning a whole new point wipes what an earlier solve left in the pooled one.
        point = btManifoldPoint(btVector3(0, 0, 0), btVector3(0, 0, 0), ToBullet(contact.normal), contact.distance);
        // The contact point lies on B and the normal points towards A, so a distance of -0.01 puts
        // A's point 1 cm inside B.
        point.m_positionWorldOnA = ToBullet(contact.point + contact.normal * contact.distance);
        point.m_positionWorldOnB = ToBullet(contact.point);
        point.m_combinedFriction = patch.friction;
        point.m_combinedRestitution = patch.bounce;
        // The impulse kept in the patch is the solver's first guess; `WriteBack` puts the new
        // result in its place.
        point.m_appliedImpulse = source.impulse;
    }
    manifolds.push_back(&manifold);
}

void ContactSolver::Workspace::AddLink(const Link& link) {
    const JointParameters& joint = *link.parameters;
    btRigidBody& own = SolverBody(link.body);
    // A connected body that the joint must not move gets an extra immovable mirror, even if it has
    // one already. That mirror is entered neither in `bodies` nor in `solverIndex`, so nothing is
    // written back from it.
    btRigidBody& other = !link.connected                                     ? scenery
                         : joint.movesConnectedBody && link.connected->awake ? SolverBody(link.connected)
                                                                             : Mirror(*link.connected, false);
    // Both frames are measured from the centres of mass, where the mirrors have their origins.
    const Pose ownFrame{joint.anchor - link.body->LocalCenter()};
    const Pose otherFrame = Pose{link.connected ? -link.connected->LocalCenter() : math::Zero} * link.connectedFrame;

    if (constraints.size() == constraintPool.size()) {
        constraintPool.emplace_back();
    }
    auto& constraint = constraintPool[constraints.size()].emplace(other, own, ToBullet(otherFrame), ToBullet(ownFrame));
    for (int axis = 0; axis < 3; ++axis) {
        const Vec2 linear = LimitsOf(joint.linear[axis], 1.0f);
        constraint.setLimit(axis, linear.x, linear.y);
        // Bullet measures these angles the other way round.
        const Vec2 angular = LimitsOf(joint.angular[axis], math::DegToRad);
        // Limits of -10 and 30 degrees become -30 and 10. A free axis stays crossed, as 1 and -1
        // come out as 1 and -1 again.
        constraint.setLimit(axis + 3, -angular.y, -angular.x);
    }
    constraints.push_back(&constraint);
}

void ContactSolver::Workspace::WriteBack(std::span<Patch> patches) {
    for (Body* body : bodies) {
        // Resetting the index lets the body be mirrored afresh in the next solve.
        const btRigidBody& mirror = mirrorPool[static_cast<std::size_t>(std::exchange(body->solverIndex, -1))];
        // A kinematic body takes its pose from its target, so the solver's result must not touch
        // it.
        if (body->kinematic) {
            continue;
        }
        body->velocity = FromBullet(mirror.getLinearVelocity());
        body->angularVelocity = FromBullet(mirror.getAngularVelocity());
        // When the solver has not moved the centre, the pose is kept as it is, since a round trip
        // through Bullet's matrix would add rounding.
        if (const Pose center = FromBullet(mirror.getWorldTransform());
            center.position != body->Center() && math::IsFinite(center.position)) {
            // Steps back from the centre of mass to the object's origin.
            body->pose = center * Pose{-body->LocalCenter()};
        }
    }
    for (std::size_t i = 0; i < patches.size(); ++i) {
        for (int index = 0; Patch::Point & point : patches[i].Points()) {
            // Relies on the manifolds being in the order of the patches.
            point.impulse = manifolds[i]->getContactPoint(index++).getAppliedImpulse();
        }
    }
    bodies.clear();
    mirrors.clear();
    manifolds.clear();
    constraints.clear();
}

ContactSolver::ContactSolver() : _workspace(std::make_unique<Workspace>()) {}

// Defined here because destroying the workspace needs its complete type.
ContactSolver::~ContactSolver() = default;

void ContactSolver::Solve(std::span<Patch> patches, std::span<Link* const> links, float dt) {
    Workspace& work = *_workspace;
    for (const Patch& patch : patches) {
        work.AddPatch(patch);
    }
    for (const Link* link : links) {
        // A link is left out unless its own body can move, even when the connected body is awake.
        if (link->body->awake && !link->body->kinematic) {
            work.AddLink(*link);
        }
    }
    if (work.mirrors.empty()) {
        return;
    }
    work.solver.solveGroup(work.mirrors.data(), static_cast<int>(work.mirrors.size()), work.manifolds.data(),
                           static_cast<int>(work.manifolds.size()), work.constraints.data(),
                           static_cast<int>(work.constraints.size()), SolverSettings(dt), nullptr, nullptr);
    work.WriteBack(patches);
}

} // namespace tolvane::sim
