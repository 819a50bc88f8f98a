#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

class RigidBody;

/// The base of bodies, colliders, wheels and joints. They hand their fields to the simulation at the next step or
/// query, so fields that are set right after `AddComponent` or `Instantiate` still count.
class PhysicsComponent : public Component {
protected:
    /// The order in which components are taken over.
    enum class Stage { Body, Attachment };

    explicit PhysicsComponent(Stage stage) : _syncStage(stage) {}
    PhysicsComponent(const PhysicsComponent& original) : Component(original), _syncStage(original._syncStage) {}

    /// Asks for a call of `Sync`, if the component is enabled.
    void RequestSync();
    /// The nearest enabled body on this object or above it.
    RigidBody* FindBody() const;
    /// This object's pose in a body's frame, or in the world for none.
    Pose PoseIn(const RigidBody* body) const;

    void OnParentChanged() override { RequestSync(); }

private:
    friend class PhysicsSystem;
    friend class RigidBody;

    virtual void Sync() = 0;
    /// Leaves the simulation until the next `Sync`.
    virtual void Withdraw() = 0;

    Stage _syncStage;
    bool _syncRequested = false;
};

} // namespace tolvane
