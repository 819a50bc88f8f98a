#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsComponent.h"
#include "engine/physics/WheelParameters.h"

#include <memory>
#include <optional>

namespace tolvane {

namespace sim {
struct Wheel;
}

/// Where a tyre met the ground in the last step. Slips are sliding speed over road speed, and may exceed 1.
struct WheelHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    Vec3 forward;
    Vec3 sideways;
    float force = 0.0f;        // N of load
    float forwardSlip = 0.0f;  // positive when the tyre turns faster than the road
    float sidewaysSlip = 0.0f; // positive when it slides to its right
};

/// A sprung, driven, braked and steered wheel of the `RigidBody` above it. The wheel hangs below its object and finds
/// the ground by a ray, on the layers that its own layer collides with. It has no shape: nothing hits it, it raises no
/// hooks, it pushes nothing that it stands on, and it passes through loose things too light to carry its body.
class CastWheel final : public PhysicsComponent, public WheelParameters {
public:
    CastWheel() : PhysicsComponent(Stage::Attachment) {}

    bool IsGrounded() const { return _state.hit.has_value(); }
    /// Nothing in the air, while disabled, or on a kinematic body.
    const std::optional<WheelHit>& GroundHit() const { return _state.hit; }
    /// Positive when it rolls forwards.
    float Rpm() const;
    /// The hub, in the world; in a frame it is interpolated as its body is.
    Vec3 Center() const;
    /// The box around the tyre.
    Bounds WorldBounds() const;

private:
    friend class PhysicsSystem;

    struct State {
        std::shared_ptr<sim::Wheel> wheel;
        std::optional<WheelHit> hit;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Sync() override;
    void Withdraw() override;
    void BeforeStep();
    void AfterStep();

    Transient<State> _state;
};

} // namespace tolvane
