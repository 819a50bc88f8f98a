#pragma once

#include "engine/core/Transient.h"
#include "engine/physics/JointParameters.h"
#include "engine/physics/PhysicsComponent.h"

#include <memory>
#include <optional>

namespace tolvane {

namespace sim {
struct Link;
}

/// Ties the `RigidBody` of its object to another body, or to the world, about the pose that the two have when it is
/// first simulated. The two bodies do not collide with each other. It lets go while the other body is disabled or gone.
class Joint final : public PhysicsComponent, public JointParameters {
public:
    Joint() : PhysicsComponent(Stage::Attachment) {}

    /// Null for the world. The present pose becomes the rest pose.
    void Connect(RigidBody* body);
    RigidBody* ConnectedBody() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Sync() override;
    void Withdraw() override;

    struct State {
        std::shared_ptr<sim::Link> link;
        std::optional<Pose> restFrame;
    };

    Ref<RigidBody> _connectedBody;
    Transient<State> _state;
};

} // namespace tolvane
