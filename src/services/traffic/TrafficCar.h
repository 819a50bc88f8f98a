#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class RigidBody;

/// The body of one ambient car, on the root of its template. LaneTraffic tells it where to be.
///
/// Far from the player it glides, which costs almost nothing. Close by it has its real mass and is steered by its
/// velocity, so that a blow finds something that gives; the first touch knocks it loose and leaves it to physics.
class TrafficCar final : public Component {
public:
    Ref<RigidBody> body;
    /// What it slides on while it is loose. Its other colliders must clear the road.
    std::vector<Ref<Collider>> tyres;
    Vec3 centerOfMass{0.0f, 0.45f, 0.0f};

    void Appear(const Pose& pose);
    /// Once a physics step, while it is not loose.
    void DriveTo(const Pose& pose, bool canBeHit);

    bool IsLoose() const { return _loose; }
    /// It is loose, and has lain still for a moment.
    bool HasSettled() const;
    void Recover() { SetLoose(false); }

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;

    void SetLoose(bool loose);

    bool _loose = false;
    float _knockedAt = 0.0f;
};

} // namespace tolvane
