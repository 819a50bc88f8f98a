/*
 * Keeps one fixture per collider and enters it in the simulation or takes it out. State makes the
 * fixture on first use and rebuilds its shape when that is out of date, so bounds and closest
 * points also work while disabled. Changes merely request a sync; Sync then places the fixture.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void Collider::SetTrigger(bool trigger) {
    _trigger = trigger;
    RequestSync();
}

void Collider::ShapeChanged() {
    _built.stale = true;
    RequestSync();
}

RigidBody* Collider::Body() const {
    Physics::SyncTransforms();
    // A disabled collider may have no body on its fixture, so the hierarchy is searched instead.
    if (!IsActiveAndEnabled()) {
        return FindBody();
    }
    const sim::Body* body = State().body;
    return body ? body->owner : nullptr;
}

Bounds Collider::WorldBounds() const {
    return State().shape.BoundsAt(GetTransform().GetPose());
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    return State().shape.ClosestPoint(GetTransform().GetPose(), point);
}

sim::Fixture& Collider::State() const {
    if (!_built.fixture) {
        _built.fixture = std::make_shared<sim::Fixture>();
        _built.fixture->owner = const_cast<Collider*>(this);
    }
    // The flag is tested first so that it is cleared even when the scale has changed too; one
    // rebuild serves both. Moving or turning alone rebuilds nothing.
    if (const Vec3 scale = GetTransform().Scale(); std::exchange(_built.stale, false) || scale != _built.scale) {
        _built.scale = scale;
        _built.fixture->shape = BuildShape(scale);
    }
    return *_built.fixture;
}

void Collider::OnEnable() {
    GetTransform().Moved.Add(this, &Collider::OnMoved);
    RequestSync();
}

void Collider::OnDisable() {
    GetTransform().Moved.Remove(this);
    Withdraw();
}

void Collider::Sync() {
    sim::Simulation& simulation = System::Get<PhysicsSystem>().simulation;
    RigidBody* const owner = FindBody();
    sim::Body* const body = owner ? &owner->State() : nullptr;
    sim::Fixture& fixture = State();
    fixture.local = PoseIn(owner);
    // An id of 0 means outside the simulation. A new body or trigger setting needs a removal and a
    // fresh entry; otherwise updating in place will do.
    if (fixture.id != 0 && fixture.body == body && fixture.trigger == _trigger) {
        simulation.Reshape(fixture);
        return;
    }
    Withdraw();
    fixture.body = body;
    fixture.trigger = _trigger;
    simulation.Add(fixture);
    if (owner) {
        owner->AddDependent(*this);
    }
}

void Collider::Withdraw() {
    if (_built.fixture && _built.fixture->id != 0) {
        System::Get<PhysicsSystem>().simulation.Remove(*_built.fixture);
        _built.fixture->body = nullptr;
    }
}

void Collider::OnMoved() {
    // With the system's showing flag set, a move of a collider that has a body counts as the
    // body's own and needs no sync.
    const bool byItsBody = System::Get<PhysicsSystem>().showing && _built.fixture && _built.fixture->body;
    if (!byItsBody) {
        RequestSync();
    }
}

} // namespace tolvane
