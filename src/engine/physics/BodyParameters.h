#pragma once

namespace tolvane {

/// The fields of a `RigidBody`. Any of them may be changed between two steps.
struct BodyParameters {
    float mass = 1.0f;               // kg
    float drag = 0.0f;               // 1/s: each step scales the velocity by max(0, 1 - drag * dt)
    float angularDrag = 0.05f;       // likewise
    float maxAngularVelocity = 20.f; // rad/s
    bool useGravity = true;
    bool interpolate = true; // frames see a pose between the last two steps
};

} // namespace tolvane
