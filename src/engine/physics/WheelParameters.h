#pragma once

#include "engine/physics/FrictionCurve.h"

namespace tolvane {

/// The fields of a `CastWheel`. Any of them may be changed between two steps.
struct WheelParameters {
    struct Suspension {
        float distance = 0.2f;       // m, measured down from the wheel's object
        float spring = 45000.0f;     // N/m
        float damper = 2500.0f;      // N s/m
        float targetPosition = 0.5f; // where the wheel rests under its share of the body: 0 extended, 1 compressed
    };

    float radius = 0.35f;     // m
    float mass = 40.0f;       // kg; gives the spin inertia, adds nothing to the body
    float dampingRate = 1.0f; // N m per rad/s of spin
    Suspension suspension;
    float forceHeight = 0.1f; // m above the ground at which the tyre pushes; higher means less roll and dive
    FrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    FrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque = 0.0f; // N m
    float brakeTorque = 0.0f; // N m
    float steerAngle = 0.0f;  // degrees, positive to the right

    /// How far below its object the wheel's centre rests.
    float RestTravel() const { return (1.0f - suspension.targetPosition) * suspension.distance; }
};

} // namespace tolvane
