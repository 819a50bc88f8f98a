/*
 * Builds a link between two bodies, or a body and the world, and rebuilds it on each sync. The
 * rest frame is taken once and outlives the link, so a joint that let go returns to its first
 * pose.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void Joint::Connect(RigidBody* body) {
    Withdraw();
    _connectedBody = body;
    // Forgetting the frame makes the next sync take the present pose.
    _state.restFrame.reset();
    RequestSync();
}

RigidBody* Joint::ConnectedBody() const {
    return _connectedBody.Get();
}

void Joint::OnEnable() {
    RequestSync();
}

void Joint::OnDisable() {
    Withdraw();
}

void Joint::Sync() {
    Withdraw();
    RigidBody* const own = FindBody();
    RigidBody* const other = _connectedBody.Get();
    // An id of 0 means that no body was named; a named body that is gone must not turn into a tie
    // to the world.
    const bool toWorld = _connectedBody.Id() == 0;
    if (!own || own == other || !(toWorld || (other && other->IsActiveAndEnabled()))) {
        return;
    }
    if (!_state.restFrame) {
        const Pose frame = own->GetTransform().GetPose() * Pose{anchor};
        // Held in the other body's frame, or in world space without one.
        _state.restFrame = other ? other->GetTransform().GetPose().Inverse() * frame : frame;
    }
    _state.link = std::make_shared<sim::Link>(
        sim::Link{this, &own->State(), other ? &other->State() : nullptr, *_state.restFrame});
    System::Get<PhysicsSystem>().simulation.Add(*_state.link);
    own->AddDependent(*this);
    if (other) {
        other->AddDependent(*this);
    }
}

void Joint::Withdraw() {
    if (_state.link) {
        System::Get<PhysicsSystem>().simulation.Remove(*_state.link);
        _state.link.reset();
    }
}

} // namespace tolvane
