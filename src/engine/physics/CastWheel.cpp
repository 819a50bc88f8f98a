/*
 * Ties a wheel record to the body that carries it and reports what the wheel touched. Sync enters
 * the record in the body's list and this component in the physics system's; Withdraw takes both
 * out again. Around a step, BeforeStep sets the mount and clears the ground, and AfterStep turns
 * the ground and contact into the public hit.
 */
#include "engine/physics/CastWheel.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/Transform.h"

namespace tolvane {

float CastWheel::Rpm() const {
    return _state.wheel ? _state.wheel->spin * 60.0f / math::TwoPi : 0.0f;
}

Vec3 CastWheel::Center() const {
    float travel = RestTravel();
    if (const sim::Wheel* wheel = _state.wheel.get(); wheel && !wheel->body->kinematic) {
        // Frames see a blend of the last two travels, while code inside a step sees the latest.
        const bool between = wheel->body->parameters->interpolate && !Time::InPhysicsStep();
        travel = math::Lerp(wheel->previousTravel, wheel->travel, between ? Time::StepFraction() : 1.0f);
    }
    return GetTransform().Position() - GetTransform().Up() * travel;
}

Bounds CastWheel::WorldBounds() const {
    return Bounds::FromCenter(Center(), Vec3(2.0f * radius));
}

void CastWheel::OnEnable() {
    RequestSync();
}

void CastWheel::OnDisable() {
    Withdraw();
}

void CastWheel::Sync() {
    RigidBody* const owner = FindBody();
    // Still on the same body: the record is kept, so its spin and travel carry on.
    if (owner && _state.wheel && _state.wheel->body == &owner->State()) {
        return;
    }
    Withdraw();
    if (owner) {
        _state.wheel = std::make_shared<sim::Wheel>(sim::Wheel{.parameters = this,
                                                               .owner = this,
                                                               .body = &owner->State(),
                                                               .travel = RestTravel(),
                                                               .previousTravel = RestTravel()});
        // The body's list holds a bare pointer, so the record must leave that list before it is
        // released, as Withdraw does.
        owner->State().wheels.push_back(_state.wheel.get());
        owner->AddDependent(*this);
        owner->WakeUp();
        System::Get<PhysicsSystem>().wheels.push_back(this);
    }
}

void CastWheel::Withdraw() {
    if (_state.wheel) {
        std::erase(_state.wheel->body->wheels, _state.wheel.get());
        std::erase(System::Get<PhysicsSystem>().wheels, this);
    }
    _state.wheel.reset();
    _state.hit.reset();
}

void CastWheel::BeforeStep() {
    // There is no null check, because this component is in the system's list only while it has a
    // record.
    _state.wheel->mount = PoseIn(_state.wheel->body->owner);
    // Cleared so that ground from an earlier step cannot pass for a new touch in AfterStep.
    _state.wheel->ground = {};
}

void CastWheel::AfterStep() {
    const sim::Wheel::Ground& ground = _state.wheel->ground;
    const sim::Wheel::Contact& contact = _state.wheel->contact;
    if (ground.fixture) {
        _state.hit = WheelHit{ground.fixture->owner, ground.point, ground.normal,       contact.forward,
                              contact.sideways,      contact.load, contact.forwardSlip, contact.sidewaysSlip};
    } else {
        _state.hit.reset();
    }
}

} // namespace tolvane
