#pragma once

#include "engine/physics/internal/Wheel.h"

#include <vector>

namespace tolvane::sim {

/// Works out the suspension and tyre impulses of a body's wheels.
///
/// Tyres are far too stiff to integrate explicitly at the game's step, so all the wheels of a body are solved together
/// for the velocities at the *end* of the step: each pass replaces a tyre's curve by the straight line through its
/// present slip and solves that exactly. Such a line never pushes a slip past zero, which is what keeps a slow or
/// parked car still.
class WheelSolver {
public:
    /// The wheels' `ground` must be up to date.
    void Solve(Body& body, float gravity, float dt);

    /// The hub's axis, which the suspension works along: the mount's up, turned by the steering.
    static Vec3 HubUp(const Body& body, const Wheel& wheel);
    /// How fast the hub closes in on the ground under it along `up`, in m/s, were the slope there to go on; zero or
    /// less where it runs level or falls away. Only where this is positive does the ground ahead count
    /// (`distanceAhead`).
    static float SlopeClimb(const Body& body, const Wheel::Ground& ground, const Vec3& up);

private:
    /// A direction in which a wheel pushes the body.
    struct Axis {
        Vec3 direction;
        Vec3 lever;               // arm x direction
        Vec3 spin;                // the body's change of angular velocity per unit impulse
        float response = 0.0f;    // change of Speed() per unit impulse
        float groundSpeed = 0.0f; // along the direction
    };

    /// One wheel on the ground.
    struct Row {
        Wheel* wheel = nullptr;
        Axis normal;
        Axis forward;
        Axis sideways;
        float travel = 0.0f;
        float springImpulseAtRest = 0.0f; // were the suspension not to move
        float springResistance = 0.0f;    // impulse per m/s of compression
        float leastRise = 0.0f;           // m/s that the bump stop allows
        float maxLoad = 0.0f;
        float freeSpin = 0.0f;  // after the motor and damping
        float inertia = 0.0f;   // kg m^2
        float slipSpeed = 0.0f; // m/s of sliding that count as a slip of 1
        bool holding = false;   // static friction

        float springImpulse = 0.0f;
        float stopImpulse = 0.0f;
    };

    Axis MakeAxis(const Vec3& point, const Vec3& direction, const Vec3& groundVelocity) const;
    float Speed(const Axis& axis) const;
    void Push(const Axis& axis, float impulse);

    float SprungMass(const Wheel& wheel) const;
    float UnsustainedClimb(const Wheel& wheel, const Vec3& up) const;
    Row Prepare(Wheel& wheel, float gravity) const;
    float Load(const Row& row) const;
    void SolveSuspension(Row& row);
    void SolveTyre(Row& row);
    void Finish(const Row& row) const;
    void Hang(Wheel& wheel) const;

    Body* _body = nullptr;
    float _dt = 0.0f;
    std::vector<Row> _rows;
};

} // namespace tolvane::sim
