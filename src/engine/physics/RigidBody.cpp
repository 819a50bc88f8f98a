/*
 * Passes what game code asks of a body on to its simulation state, and carries poses between that
 * state and the transform. The state is made on first use, so fields can be set before the body is
 * enabled. Calls that need an up-to-date pose, centre or inertia go through `Current`, which syncs
 * pending changes first. `_shownPose` holds the transform's pose that the body already knows, by
 * which `Sync` tells a move by game code from one by `Show`.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

namespace {

sim::Simulation& TheSimulation() {
    return System::Get<PhysicsSystem>().simulation;
}

bool IsInstant(PushKind kind) {
    return kind == PushKind::Impulse || kind == PushKind::VelocityChange;
}

bool IgnoresMass(PushKind kind) {
    return kind == PushKind::Acceleration || kind == PushKind::VelocityChange;
}

} // namespace

void RigidBody::SetKinematic(bool kinematic) {
    if (std::exchange(_kinematic, kinematic) != kinematic) {
        sim::Body& body = State();
        body.kinematic = kinematic;
        body.teleported = true;
        // A goal left over from before would otherwise be taken up when the body is next
        // kinematic.
        body.target.reset();
        if (kinematic) {
            body.velocity = body.angularVelocity = math::Zero;
        }
        WakeUp();
    }
}

Pose RigidBody::GetPose() const {
    return IsActiveAndEnabled() ? Current().pose : GetTransform().GetPose();
}

void RigidBody::Teleport(const Pose& pose) {
    // A pose with a NaN or an infinity is dropped whole, and body and transform stay where they
    // are.
    if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation)) {
        return;
    }
    if (IsActiveAndEnabled()) {
        TheSimulation().Teleport(Current(), pose);
    }
    GetTransform().SetPose(pose);
}

void RigidBody::MoveTo(const Pose& pose) {
    // A disabled kinematic body falls through to `Teleport`, which then moves just the transform;
    // a pose that is not finite ends there without effect.
    if (_kinematic && IsActiveAndEnabled() && math::IsFinite(pose.position) && math::IsFinite(pose.rotation)) {
        Current().target = pose;
        WakeUp();
    } else {
        Teleport(pose);
    }
}

Vec3 RigidBody::Velocity() const {
    return State().velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    // Setting the velocity that the body already has does not wake it, so code can repeat this
    // without keeping a resting body up.
    if (!_kinematic && math::IsFinite(velocity) && std::exchange(State().velocity, velocity) != velocity) {
        WakeUp();
    }
}

Vec3 RigidBody::AngularVelocity() const {
    return State().angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!_kinematic && math::IsFinite(angularVelocity) &&
        std::exchange(State().angularVelocity, angularVelocity) != angularVelocity) {
        WakeUp();
    }
}

Vec3 RigidBody::VelocityAt(const Vec3& worldPoint) const {
    return Current().VelocityAt(worldPoint);
}

Vec3 RigidBody::CenterOfMass() const {
    return Current().LocalCenter();
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    // Kept twice: the field seeds a state that is made later, the override is what the simulation
    // reads.
    State().centerOverride = _centerOfMass = local;
}

void RigidBody::AddForce(const Vec3& force, PushKind kind) {
    // On a body of 80 kg, a force of 800 N adds 10 m/s² to what is gathered for the next step, and
    // an impulse of 800 N s adds 10 m/s at once.
    if (sim::Body* body = Pushable(force)) {
        (IsInstant(kind) ? body->velocity : body->acceleration) += IgnoresMass(kind) ? force : force / body->Mass();
    }
}

void RigidBody::AddForceAt(const Vec3& force, const Vec3& worldPoint, PushKind kind) {
    if (const sim::Body* body = Pushable(force)) {
        AddForce(force, kind);
        // `AddTorque` divides by the inertia, so a push that ignores mass is first made into a
        // real one: 2 m/s² on 80 kg counts as 160 N.
        const Vec3 torque = glm::cross(worldPoint - body->Center(), IgnoresMass(kind) ? force * body->Mass() : force);
        AddTorque(torque, IsInstant(kind) ? PushKind::Impulse : PushKind::Force);
    }
}

void RigidBody::AddTorque(const Vec3& torque, PushKind kind) {
    if (sim::Body* body = Pushable(torque)) {
        (IsInstant(kind) ? body->angularVelocity : body->angularAcceleration) +=
            IgnoresMass(kind) ? torque : body->SpinFrom(torque);
    }
}

void RigidBody::Sleep() {
    if (IsActiveAndEnabled()) {
        _state->putToSleep = true;
        TheSimulation().PutToSleep(*_state);
    }
}

void RigidBody::WakeUp() {
    if (IsActiveAndEnabled()) {
        // Cleared so that a `Sync` after this does not put the body back to sleep.
        _state->putToSleep = false;
        TheSimulation().Wake(*_state);
    }
}

bool RigidBody::IsSleeping() const {
    return TheSimulation().IsSleeping(State());
}

void RigidBody::OnEnable() {
    sim::Body& body = State();
    // Both are set from the transform, so a `Sync` finds no difference and does not teleport the
    // body again.
    body.pose = _shownPose = GetTransform().GetPose();
    body.teleported = true;
    TheSimulation().Add(body);
    GetTransform().Moved.Add(this, &RigidBody::OnMoved);
    // For the components below, the nearest enabled body may now be this one, so they have to be
    // taken over anew.
    for (PhysicsComponent* below : Object().GetComponentsInChildren<PhysicsComponent>()) {
        below->RequestSync();
    }
}

void RigidBody::OnDisable() {
    GetTransform().Moved.Remove(this);
    Withdraw();
}

void RigidBody::Sync() {
    const Pose pose = GetTransform().GetPose();
    // Poses written by `Show`, and moves that were undone before the sync, compare equal and cause
    // no teleport.
    if (std::exchange(_shownPose, pose) == pose) {
        return;
    }
    TheSimulation().Teleport(*_state, pose);
    // A prop that is put to sleep and then in its place is meant to sleep there.
    if (_state->putToSleep) {
        TheSimulation().PutToSleep(*_state);
    }
}

void RigidBody::Withdraw() {
    // Dependents leave while the body is still in the simulation. Those still enabled are queued
    // to be taken over again.
    for (const Ref<PhysicsComponent>& dependent : _dependents) {
        if (dependent) {
            dependent->Withdraw();
            dependent->RequestSync();
        }
    }
    _dependents.clear();
    TheSimulation().Remove(*_state);
    // Motion and gathered pushes end here, so they do not come back when the body is enabled
    // again.
    _state->velocity = _state->angularVelocity = _state->acceleration = _state->angularAcceleration = math::Zero;
    _state->target.reset();
}

sim::Body& RigidBody::State() const {
    // Made even for getters, hence the mutable field. Kinematic flag and centre are copied once
    // here; after that their setters write to both sides.
    if (!_state) {
        _state = std::make_shared<sim::Body>();
        _state->parameters = this;
        _state->owner = const_cast<RigidBody*>(this);
        _state->kinematic = _kinematic;
        _state->centerOverride = _centerOfMass;
    }
    return *_state;
}

sim::Body& RigidBody::Current() const {
    // The sync comes first because it can still move this body; centre and inertia are then
    // measured if they are marked as stale.
    Physics::SyncTransforms();
    sim::Body& body = State();
    if (body.massIsStale) {
        body.MeasureShape();
    }
    return body;
}

sim::Body* RigidBody::Pushable(const Vec3& push) {
    // Null tells the caller to drop the push. A zero push is refused too, so adding no force in
    // every step lets the body sleep.
    if (_kinematic || !IsActiveAndEnabled() || push == math::Zero || !math::IsFinite(push)) {
        return nullptr;
    }
    WakeUp();
    return &Current();
}

void RigidBody::OnMoved() {
    auto& system = System::Get<PhysicsSystem>();
    // The system is writing this body's own pose to the transform, which must not come back as a
    // teleport.
    if (system.showing == this) {
        return;
    }
    if (system.showing && !_kinematic) {
        system.ShowAgain(*this); // the body above it has moved, which must not drag this one along
    } else {
        // Reached by moves from game code, and by a kinematic body below the one being shown,
        // which rides along.
        RequestSync();
    }
}

void RigidBody::Show(const Pose& pose) {
    GetTransform().SetPose(pose);
    // A transform announces a change only after it has been read.
    _shownPose = GetTransform().GetPose();
    // Asking for the version counts as a read, so colliders on child objects announce their next
    // move as well.
    for (const sim::Fixture* fixture : _state->fixtures) {
        fixture->owner->GetTransform().Version();
    }
}

void RigidBody::AddDependent(PhysicsComponent& dependent) {
    // Dropping the earlier entry means that a component is withdrawn once, however often it was
    // added; dead references go at the same time.
    std::erase_if(_dependents, [&](const Ref<PhysicsComponent>& known) { return !known || known == &dependent; });
    _dependents.emplace_back(dependent);
}

} // namespace tolvane
