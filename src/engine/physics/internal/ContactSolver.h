#pragma once

#include "engine/physics/JointParameters.h"
#include "engine/physics/internal/Fixture.h"

#include <memory>

namespace tolvane::sim {

/// Where two fixtures meet in one step.
struct Patch {
    static constexpr std::size_t MaxPoints = 4;

    struct Point {
        Proximity contact;
        Vec3 onA;             // in a's frame, to know the point again in the next step
        float impulse = 0.0f; // along the normal: where the solve starts, then its result
    };

    Fixture* a = nullptr; // of a dynamic body
    Fixture* b = nullptr;
    std::uint64_t key = 0;
    std::array<Point, MaxPoints> points;
    std::size_t count = 0;
    float friction = 0.0f;
    float bounce = 0.0f;
    Vec3 relativeVelocity; // of b as a sees it, before the solve

    std::span<Point> Points() { return {points.data(), count}; }
    std::span<const Point> Points() const { return {points.data(), count}; }
};

/// The simulation's side of a `Joint`.
struct Link {
    const JointParameters* parameters = nullptr;
    Body* body = nullptr;
    Body* connected = nullptr; // none for the world
    Pose connectedFrame;       // the anchor and the axes at rest, in the connected body's frame
};

/// Hands the contacts and joints of a step to Bullet's solver. Bodies that sleep count as immovable.
class ContactSolver {
public:
    ContactSolver();
    ~ContactSolver();

    /// Changes the bodies' velocities, nudges overlapping ones apart and fills in the patches' impulses.
    void Solve(std::span<Patch> patches, std::span<Link* const> links, float dt);

private:
    struct Workspace;
    std::unique_ptr<Workspace> _workspace;
};

} // namespace tolvane::sim
