#pragma once

#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// A loose thing in the scene: it sleeps until it is hit, and is cleared away a while after a hard blow.
class Vexo_Prop final : public Vexo_Core {
public:
    float destroyAfterCollision = 3.0f; // s; 0 or less keeps it for ever

    /// For whoever builds the prop, once it has its colliders: sets its layer, and lets wheels pass through it.
    void Reset();

private:
    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;

    void MoveToPropLayer();
};

} // namespace tolvane
