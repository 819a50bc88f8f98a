#pragma once

#include "engine/physics/CastWheel.h"
#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_GroundMaterials.h"

namespace tolvane {

class ParticleSystem;

/// One wheel of a car, beside the `CastWheel` that simulates it. It chooses the grip for the ground under it, filters
/// the controller's commands through traction control and anti-lock, poses the visible wheel, and makes the noise,
/// smoke and marks of a skid. It rests while its car's controller is disabled.
class Vexo_WheelCollider final : public Vexo_Core {
public:
    /// The visible wheel. Creation puts it under a pivot at its centre, and this field then names the pivot.
    Ref<Transform> wheelModel;
    bool alignWheel = true; // pose the visible wheel every frame
    bool drawSkid = true;

    // Roles; those of the four main wheels follow the car unless it has `overrideAllWheels`
    bool canPower = false;
    bool canSteer = false;
    bool canBrake = false;
    bool canHandbrake = false;
    float powerMultiplier = 1.0f;
    float steeringMultiplier = 1.0f;
    float brakingMultiplier = 1.0f;
    float handbrakeMultiplier = 1.0f;

    float wheelWidth = 0.3f; // m, of its marks
    float camber = 0.0f;     // degrees, for the eye only
    float caster = 0.0f;     // likewise
    float toe = 0.0f;        // degrees, inwards
    float forwardGrip = 1.0f;
    float sidewaysGrip = 1.0f;
    float deflateRadiusMultiplier = 0.8f;
    float deflatedStiffnessMultiplier = 0.5f;
    float ackermanWheelBase = 2.55f; // m
    float ackermanSteerReference = 6.0f;
    float ackermanTrackWidth = 1.5f;

    // As of the last step
    WheelHit wheelHit; // all zero in the air
    bool isGrounded = false;
    int groundIndex = 0;         // into the ground table
    float wheelRPM2Speed = 0.0f; // km/h at the rim, signed
    float wheelSlipAmountForward = 0.0f;
    float wheelSlipAmountSideways = 0.0f;
    float totalSlip = 0.0f;                       // their mean size, smoothed
    float tractionHelpedSidewaysStiffness = 1.0f; // written by the car's traction helper
    bool deflated = false;
    Vec3 wheelPosition;
    float RotationValue = 0.0f; // degrees of spin

    /// One for each entry of the ground table; empty where that has no template.
    std::vector<Ref<ParticleSystem>> allWheelParticles;
    int activeWheelParticleIndex = -1;
    int lastSkidmark = -1;
    Ref<SoundSource> audioSource;
    Ref<SoundSource> flatSource;

    CastWheel& WheelCollider() const;

    /// N m, less what traction control and the speed limits take away.
    void ApplyMotorTorque(float torque);
    /// N m, or nothing while anti-lock releases the wheel.
    void ApplyBrakeTorque(float torque);
    /// `angle` is the car's largest steer angle.
    void ApplySteering(float steerInput, float angle);
    /// Takes the selected preset's friction curves.
    void UpdateWheelFrictions();

    void Deflate();
    void Inflate();

    /// Whether any wheel of the car skids.
    bool IsSkidding() const;
    bool IsDriftBehaviorActive() const;
    /// The first surface marked `forDrift`, or 0.
    static int DriftGroundIndex();

private:
    using Surface = Vexo_GroundMaterials::GroundMaterialFrictions;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    Vexo_CarControllerV4& Car() const;
    const Surface& Ground() const { return GroundMaterials().Surface(groundIndex); }
    bool IsFront() const;
    bool IsRear() const;
    bool IsOnRight() const;
    void CreatePivot();
    void AssignRoles();
    void Quieten();

    void UpdateDriveRole();
    void FindGround();
    int TerrainGroundIndex(const SurfaceMaterial* material) const;
    void UpdateFriction();
    void ApplyDriftFriction();
    void UpdateSlip();
    void ApplyStabilityBraking();
    float LimitWheelspin(float torque);
    bool IsOverTorque() const;
    float ReverseTorqueShare() const;

    // Vexo_WheelCollider_Effects.cpp
    void CreateEffects();
    void UpdateSkidmarks();
    void UpdateParticles();
    void SetEmitting(int index, bool emitting);
    void UpdateSkidSound();
    void PlayBumps();
    void UpdateFlatTyre();

    mutable Ref<CastWheel> _wheel;
    FrictionCurve _forwardFrictionCurveOrg; // as they were after creation
    FrictionCurve _sidewaysFrictionCurveOrg;
    float _oldForce = 0.0f;
    std::optional<float> _inflatedRadius;
    Ref<ParticleSystem> _deflateParticles;
};

} // namespace tolvane
