#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tolvane {

class Component;
class MainVehicleBehaviour;
class Transform;
class Vexo_CarControllerV4;
class Vexo_Exhaust;
class Vexo_WheelCollider;
class VehicleEngineDamageBehaviour;
class VertexDamagePainter;

/// What makes another player's copy of a car look driven although nothing simulates it: wheels that spin with its
/// speed and steer with its steering, brake lights, engine speed and nitro flames from its networked flags. It also
/// switches a car between that copy (kinematic, no controls, none of the player's own rewards, untagged) and the car
/// that this player drives, and samples the driven car into its networked steering and flags.
class RemoteVehicleVisual {
public:
    static constexpr float MaxVisualRpm = 6500.0f;
    static constexpr float IdleRpm = 900.0f;
    static constexpr float MaxSteerDegrees = 35.0f;
    static constexpr float DriftMinSpeedMs = 5.6f;
    static constexpr float DriftSlipAngleDegrees = 12.0f;

    explicit RemoteVehicleVisual(MainVehicleBehaviour& car);

    Ref<MainVehicleBehaviour> Car() const { return _car; }
    bool IsProxy() const { return _isProxy; }

    /// A copy: moved only by whoever places it, its controls, wheels' simulation and gameplay behaviours off.
    void MakeProxy();
    /// The car that this player drives, its engine running at once.
    void MakeLocalSim();
    /// One rendered frame of a copy: the signed speed in km/h, steering in percent and the networked state flags.
    void ApplyFrame(float signedSpeedKmh, int steer, std::uint8_t flags, float deltaTime);
    /// Once, after the copy's holder is first activated: its wheels spin about the middle of what is seen of them.
    void RepairWheelPivotsAfterActivation();
    float WheelSpinDegrees() const { return _wheelSpinDegrees; }

    /// The driven car's steering in percent and its state flags, as the networked car sends them.
    static void SampleOwnerState(const MainVehicleBehaviour& car, std::int8_t& steer, std::uint8_t& flags);
    /// The middle of the meshes on and below a wheel's model, in its parent's space.
    static Vec3 ComputeVisualCenterInParentSpace(const Transform& model);
    static void SetBehaviourEnabled(Component* component, bool enabled);

private:
    void SetGameplayBehavioursEnabled(bool enabled);

    Ref<MainVehicleBehaviour> _car;
    Ref<Vexo_CarControllerV4> _vexo;
    std::array<Ref<Vexo_WheelCollider>, 4> _wheels;
    std::vector<Ref<Vexo_Exhaust>> _exhausts;
    std::vector<Ref<VertexDamagePainter>> _damagePainters;
    Ref<VehicleEngineDamageBehaviour> _engineDamage;
    std::array<Ref<Transform>, 4> _wheelModels;
    std::array<Quat, 4> _wheelBaseRotations{math::Identity, math::Identity, math::Identity, math::Identity};
    std::array<float, 4> _wheelRadii{0.35f, 0.35f, 0.35f, 0.35f};
    std::array<bool, 4> _isFrontWheel{};
    std::array<Ref<Transform>, 4> _wheelMeshes;
    std::array<Vec3, 4> _wheelMeshLocalPositions{};
    std::array<Quat, 4> _wheelMeshLocalRotations{math::Identity, math::Identity, math::Identity, math::Identity};
    std::array<Vec3, 4> _wheelVisualCenters{};
    float _wheelSpinDegrees = 0.0f;
    bool _isProxy = false;
};

} // namespace tolvane
