#pragma once

#include "engine/physics/Collider.h"

namespace tolvane {

/// An upright capsule that walks: it slides along what it meets, climbs steps and gentle slopes, and has no gravity of
/// its own. It gives its object a kinematic `RigidBody`, so it sets off triggers. Leave the object unscaled.
class CharacterCapsule final : public Collider {
public:
    Vec3 center{0.0f, 0.9f, 0.0f}; // these put the feet at the object's origin
    float radius = 0.3f;
    float height = 1.8f;
    float stepHeight = 0.3f;  // m
    float slopeLimit = 45.0f; // degrees
    float skin = 0.03f;       // m that it keeps from everything

    /// Moves the object as far as it can. Nothing happens while disabled.
    void Move(const Vec3& displacement);
    /// Whether the last move ended with ground under its feet.
    bool IsGrounded() const { return _grounded; }

private:
    class Walk;

    sim::Shape BuildShape(const Vec3& scale) const override;
    void OnCreate() override;

    bool _grounded = false;
};

} // namespace tolvane
