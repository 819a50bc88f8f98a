#pragma once

#include "engine/core/Transient.h"
#include "engine/physics/BodyParameters.h"
#include "engine/physics/PhysicsComponent.h"

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

namespace sim {
struct Body;
}

/// How a vector that is added to a body is meant.
enum class PushKind {
    Force,          // N or N m, through the next step
    Acceleration,   // likewise, whatever the mass
    Impulse,        // N s or N m s, at once
    VelocityChange, // likewise, whatever the mass
};

/// Makes its object move by physics, with the colliders and wheels on it and below it.
///
/// Within a physics step the transform is where the body is; in a frame it trails by up to one step (`interpolate`).
/// Setting the transform teleports the body and keeps its velocity. A body at rest sleeps, at no cost, until something
/// disturbs it; one that has wheels never does. Inertia comes from the colliders. Nothing tunnels, at any speed.
class RigidBody final : public PhysicsComponent, public BodyParameters {
public:
    RigidBody() : PhysicsComponent(Stage::Body) {}

    /// A kinematic body is moved only by `MoveTo` or its transform, and nothing can push it.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    /// Of the object, as of the last step.
    Pose GetPose() const;
    Vec3 Position() const { return GetPose().position; }
    Quat Rotation() const { return GetPose().rotation; }
    /// Puts the body and its transform there at once, keeping the velocity. Its wheels roll at the speed that the body
    /// has when the next step begins.
    void Teleport(const Pose& pose);
    /// A kinematic body glides there in the next step, pushing what is in its way; call it from `OnPhysicsStep`. Any
    /// other body is teleported.
    void MoveTo(const Pose& pose);

    /// Of the centre of mass, in the world's axes. A kinematic body reports its last glide, and ignores the setters.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// rad/s
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    Vec3 VelocityAt(const Vec3& worldPoint) const;

    /// In the object's frame, unscaled. It is the middle of the colliders until it is set, which may be every step.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    Vec3 WorldCenterOfMass() const { return GetPose().TransformPoint(CenterOfMass()); }

    // In the world's axes, or with "Local" in the body's. Kinematic and disabled bodies ignore them.

    void AddForce(const Vec3& force, PushKind kind = PushKind::Force);
    void AddForceAt(const Vec3& force, const Vec3& worldPoint, PushKind kind = PushKind::Force);
    void AddTorque(const Vec3& torque, PushKind kind = PushKind::Force);
    void AddLocalForce(const Vec3& force, PushKind kind = PushKind::Force) { AddForce(Rotation() * force, kind); }
    void AddLocalTorque(const Vec3& torque, PushKind kind = PushKind::Force) { AddTorque(Rotation() * torque, kind); }

    /// Stops the body where it is, even in the air, until it is touched or pushed.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Bodies are ready before the components that use them.
    int ExecutionOrder() const override { return -1000; }

private:
    friend class CastWheel;
    friend class Collider;
    friend class Joint;
    friend class PhysicsSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Sync() override;
    void Withdraw() override;

    sim::Body& State() const;
    /// The state with everything that game code has changed taken over.
    sim::Body& Current() const;
    sim::Body* Pushable(const Vec3& push);
    void OnMoved();
    void Show(const Pose& pose);
    /// A collider, wheel or joint that has to leave the simulation before this body does.
    void AddDependent(PhysicsComponent& dependent);

    bool _kinematic = false;
    std::optional<Vec3> _centerOfMass;
    Pose _shownPose;
    mutable Transient<std::shared_ptr<sim::Body>> _state;
    Transient<std::vector<Ref<PhysicsComponent>>> _dependents;
};

} // namespace tolvane
