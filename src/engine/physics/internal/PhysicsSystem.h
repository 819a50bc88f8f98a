#pragma once

#include "engine/physics/internal/Simulation.h"
#include "engine/scene/System.h"

namespace tolvane {

class PhysicsComponent;

/// Joins the simulation to the scene: takes over what game code has changed, steps, moves the transforms and calls the
/// hooks.
class PhysicsSystem final : public System {
public:
    void Enqueue(PhysicsComponent& component);
    void Sync();
    /// For a body whose transform was dragged along while the body above it was being shown.
    void ShowAgain(RigidBody& body) { _dragged.push_back(&body); }

    sim::Simulation simulation;
    std::vector<CastWheel*> wheels;
    const RigidBody* showing = nullptr; // the body whose transform is being written

private:
    void Run(Phase phase) override;
    void Step();
    /// Moves the transforms of the awake bodies to a fraction of the way through the last step.
    void ShowBodies(float fraction);
    void Show(RigidBody& body, float fraction);

    std::vector<Ref<PhysicsComponent>> _changed;
    std::vector<RigidBody*> _dragged;
    std::vector<sim::TouchEvent> _events;
    bool _syncing = false;
};

} // namespace tolvane
