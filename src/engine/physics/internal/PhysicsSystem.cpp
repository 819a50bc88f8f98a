/*
 * Carries changes from components into the simulation, and poses and touch events back out to
 * scene objects. Changed components wait in a queue that Sync empties before each step and each
 * showing of the bodies. A step runs the wheels' hooks around the simulation, shows the resulting
 * poses and only then reports touches, so hooks find the scene up to date. Between steps the
 * bodies are shown at a blend of their last two poses, which leaves the simulated state untouched.
 */
#include "engine/physics/internal/PhysicsSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/CastWheel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

namespace {

using sim::TouchEvent;

/// Any hook may destroy either collider, so they are looked at afresh before each call.
void TellTrigger(const Ref<Collider>& told, const Ref<Collider>& other, TouchEvent::Phase phase) {
    if (!told) {
        return;
    }
    const RigidBody* body = told->Body();
    // Left null when the body sits on the collider's own object, which would otherwise be told
    // twice.
    const Ref<SceneObject> bodyObject = body && &body->Object() != &told->Object() ? &body->Object() : nullptr;
    for (const Ref<SceneObject>& object : {Ref<SceneObject>(told->Object()), bodyObject}) {
        if (object && other && phase == TouchEvent::Phase::Enter) {
            // The first object's hook may have destroyed the second object or `other`, so both are
            // tested on each turn. If `other` is gone, no exit is sent.
            object->SendTriggerEnter(*other);
        } else if (object && other) {
            object->SendTriggerExit(*other);
        }
    }
}

void TellCollision(const TouchEvent& event) {
    // An exit is still reported when the other collider no longer exists; the collision then
    // carries neither a collider nor a body.
    if (!event.a || (!event.b && event.phase != TouchEvent::Phase::Exit)) {
        return;
    }
    const RigidBody* body = event.a->Body();
    SceneObject& object = body ? body->Object() : event.a->Object();
    const Collision collision{event.b, event.b ? event.b->Body() : nullptr, event.relativeVelocity, event.impulse,
                              std::span(event.contacts).first(event.contactCount)};
    switch (event.phase) {
    case TouchEvent::Phase::Enter:
        object.SendCollisionEnter(collision);
        break;
    case TouchEvent::Phase::Stay:
        object.SendCollisionStay(collision);
        break;
    case TouchEvent::Phase::Exit:
        object.SendCollisionExit(collision);
        break;
    }
}

void TellBothParties(TouchEvent& event) {
    if (event.trigger) {
        TellTrigger(event.b, event.a, event.phase);
        TellTrigger(event.a, event.b, event.phase);
        return;
    }
    TellCollision(event);
    // The event is written from the side of `a`. Swapping the parties and reversing every vector
    // lets the same function tell the other side, and leaves the event reversed.
    std::swap(event.a, event.b);
    event.relativeVelocity = -event.relativeVelocity;
    event.impulse = -event.impulse;
    for (ContactPoint& contact : event.contacts) {
        contact.normal = -contact.normal;
    }
    TellCollision(event);
}

} // namespace

void PhysicsSystem::Enqueue(PhysicsComponent& component) {
    _changed.emplace_back(component);
}

void PhysicsSystem::Sync() {
    // A Sync reached from within a component's own Sync returns at once; the outer one is still
    // walking the queue.
    if (_changed.empty() || std::exchange(_syncing, true)) {
        return;
    }
    // Bodies come before attachments, in whatever order they were queued.
    for (const auto stage : {PhysicsComponent::Stage::Body, PhysicsComponent::Stage::Attachment}) {
        // Walked by index because a component's Sync may add to the queue and move its storage.
        for (std::size_t i = 0; i < _changed.size(); ++i) {
            if (PhysicsComponent* component = _changed[i].Get(); component && component->_syncStage == stage) {
                component->_syncRequested = false;
                if (component->IsActiveAndEnabled()) {
                    component->Sync();
                }
            }
        }
    }
    _changed.clear();
    _syncing = false;
}

void PhysicsSystem::Run(Phase phase) {
    // Services is the last phase before the steps, whose hooks must see the bodies where they really are.
    if (phase == Phase::Services && !Engine::Current().IsSuspended()) {
        ShowBodies(1.0f);
    } else if (phase == Phase::Simulate) {
        Step();
    } else if (phase == Phase::Interpolate) {
        ShowBodies(Time::StepFraction());
    }
}

void PhysicsSystem::Step() {
    Sync();
    for (CastWheel* wheel : wheels) {
        wheel->BeforeStep();
    }
    simulation.Step(Time::PhysicsStep);
    for (CastWheel* wheel : wheels) {
        wheel->AfterStep();
    }
    ShowBodies(1.0f);

    // The simulation gets the emptied list in exchange, so events that hooks cause don't disturb
    // this loop.
    std::swap(_events, simulation.Events());
    for (TouchEvent& event : _events) {
        TellBothParties(event);
    }
    _events.clear();
}

void PhysicsSystem::ShowBodies(float fraction) {
    Sync();
    for (const sim::Body* body : simulation.AwakeBodies()) {
        Show(*body->owner, fraction);
    }
    // Awake bodies are shown above; these are shown once on top of them and then forgotten.
    for (std::size_t i = 0; i < _dragged.size(); ++i) {
        Show(*_dragged[i], fraction);
    }
    _dragged.clear();
}

void PhysicsSystem::Show(RigidBody& body, float fraction) {
    const sim::Body& state = body.State();
    const Pose& from = state.previousPose;
    Pose pose = state.pose;
    if (body.interpolate && fraction < 1.0f && from != pose) {
        // At a fraction of 0.25 a body that went from x = 2 to x = 6 appears at 3. A fraction of 1
        // skips this and shows the true pose.
        pose = {math::Lerp(from.position, pose.position, fraction), math::Lerp(from.rotation, pose.rotation, fraction)};
    }
    if (pose != body.GetTransform().GetPose()) {
        // Names the body only during the call, so code reached from it can tell that this move
        // comes from the simulation.
        showing = &body;
        body.Show(pose);
        showing = nullptr;
    }
}

} // namespace tolvane
