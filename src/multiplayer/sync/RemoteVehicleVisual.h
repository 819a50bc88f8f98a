#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <array>
#include <cstdint>

namespace tolvane {

class MainVehicleBehaviour;
class Transform;

/// What makes another player's copy of a car look driven although nothing simulates it: wheels that spin with its
/// speed and steer with its steering, brake lights, engine speed and nitro flames from its networked flags.
class RemoteVehicleVisual {
public:
    static constexpr float MaxVisualRpm = 6500.0f;
    static constexpr float IdleRpm = 900.0f;
    static constexpr float MaxSteerDegrees = 35.0f;
    static constexpr float WheelRadius = 0.35f; // m

    explicit RemoteVehicleVisual(MainVehicleBehaviour& car);

    /// One rendered frame: the signed speed in km/h, steering in percent and the networked state flags.
    void ApplyFrame(float signedSpeedKmh, int steer, std::uint8_t flags, float deltaTime);
    float WheelSpinDegrees() const { return _wheelSpinDegrees; }

private:
    Ref<MainVehicleBehaviour> _car;
    std::array<Ref<Transform>, 4> _wheelModels;
    std::array<Quat, 4> _baseRotations{math::Identity, math::Identity, math::Identity, math::Identity};
    float _wheelSpinDegrees = 0.0f;
};

} // namespace tolvane
