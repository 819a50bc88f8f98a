#pragma once

#include "engine/math/Pose.h"
#include "engine/physics/WheelParameters.h"

#include <optional>

namespace tolvane {
class CastWheel;
}

namespace tolvane::sim {

struct Body;
struct Fixture;

/// The simulation's side of a `CastWheel`.
struct Wheel {
    /// What the ray under the wheel found.
    struct Ground {
        const Fixture* fixture = nullptr;   // none in the air; good for one step only
        float distance = 0.0f;              // from the mount
        std::optional<float> distanceAhead; // from where the mount will be at the end of the step; the ray's reach
                                            // if it finds nothing there, none if the wheel hardly moves
        Vec3 point;
        Vec3 normal;
        Vec3 velocity;
    };

    /// What the last step made of it.
    struct Contact {
        Vec3 forward;
        Vec3 sideways;
        float load = 0.0f; // N
        float forwardSlip = 0.0f;
        float sidewaysSlip = 0.0f;
        Vec2 impulse; // N s forwards and sideways, where the next solve starts
    };

    const WheelParameters* parameters = nullptr;
    CastWheel* owner = nullptr;
    Body* body = nullptr;
    Pose mount; // in the body's frame

    Ground ground;
    Contact contact;
    float spin = 0.0f; // rad/s
    float travel = 0.0f;
    float previousTravel = 0.0f;
};

} // namespace tolvane::sim
