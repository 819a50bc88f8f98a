#pragma once

#include "engine/math/Pose.h"
#include "engine/physics/BodyParameters.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {
class RigidBody;
}

namespace tolvane::sim {

struct Fixture;
struct Wheel;

/// The simulation's side of a `RigidBody`. Velocities are those of the centre of mass, in the world's axes.
struct Body {
    const BodyParameters* parameters = nullptr;
    RigidBody* owner = nullptr;
    std::uint32_t id = 0; // 0 while outside the simulation
    bool kinematic = false;

    Pose pose;                  // of the object, not of the centre of mass
    Pose previousPose;          // before the last step
    std::optional<Pose> target; // where a kinematic body goes in the next step
    Vec3 velocity;
    Vec3 angularVelocity;
    Vec3 acceleration; // gathered for the next step
    Vec3 angularAcceleration;

    std::optional<Vec3> centerOverride;
    Vec3 shapeCenter;
    Vec3 unitInertia{0.1f}; // of one kilogram, about the body's axes
    bool massIsStale = true;

    std::vector<Fixture*> fixtures;
    std::vector<Wheel*> wheels;
    std::vector<Body*> jointed;

    bool teleported = false; // since the last step
    bool putToSleep = false; // on purpose, since the last step
    bool awake = false;
    float restingTime = 0.0f;
    std::uint64_t visitedInStep = 0;
    int solverIndex = -1;

    Vec3 LocalCenter() const { return centerOverride.value_or(shapeCenter); }
    Vec3 Center() const { return pose.TransformPoint(LocalCenter()); }
    float Mass() const { return std::max(parameters->mass, 1e-3f); }
    Vec3 VelocityAt(const Vec3& point) const { return velocity + glm::cross(angularVelocity, point - Center()); }
    /// The change of angular velocity that an angular impulse gives.
    Vec3 SpinFrom(const Vec3& angularImpulse) const;

    /// Spreads the mass evenly through the solid fixtures.
    void MeasureShape();
    /// Turns gravity and the gathered accelerations into velocity, or the target of a kinematic body.
    void Accelerate(const Vec3& gravity, float dt);
    /// Moves by the velocities, or to the target.
    void Advance(float dt);
};

} // namespace tolvane::sim
