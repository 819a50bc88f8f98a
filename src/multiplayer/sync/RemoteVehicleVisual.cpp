#include "multiplayer/sync/RemoteVehicleVisual.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <cmath>

namespace tolvane {

RemoteVehicleVisual::RemoteVehicleVisual(MainVehicleBehaviour& car) : _car(&car) {
    const Vexo_CarControllerV4* const controller = car.vehicleController.Get();
    if (!controller) {
        return;
    }
    const std::array<Ref<Vexo_WheelCollider>, 4> wheels{
        controller->FrontLeftWheelCollider, controller->FrontRightWheelCollider, controller->RearLeftWheelCollider,
        controller->RearRightWheelCollider};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i] && wheels[i]->wheelModel) {
            _wheelModels[i] = wheels[i]->wheelModel;
            _baseRotations[i] = wheels[i]->wheelModel->LocalRotation();
        }
    }
}

void RemoteVehicleVisual::ApplyFrame(float signedSpeedKmh, int steer, std::uint8_t flags, float deltaTime) {
    if (!_car || !std::isfinite(signedSpeedKmh) || !std::isfinite(deltaTime)) {
        return;
    }
    const float speed = std::abs(signedSpeedKmh);
    if (Vexo_CarControllerV4* const controller = _car->vehicleController.Get()) {
        const bool engineOn = (flags & NetworkVehicle::FlagEngineOn) != 0;
        const bool braking = (flags & NetworkVehicle::FlagBrake) != 0;
        controller->speed = speed;
        controller->engineRunning = engineOn;
        controller->brakeInput = braking ? 1.0f : 0.0f;
        controller->throttleInput = engineOn && !braking && speed > 3.0f ? 1.0f : 0.0f;
        controller->steerInput = static_cast<float>(steer) / 100.0f;
        controller->engineRPM = engineOn ? IdleRpm + (MaxVisualRpm - IdleRpm) * std::min(1.0f, speed / 220.0f) : 0.0f;
    }
    const bool nitro = (flags & NetworkVehicle::FlagNitro) != 0;
    for (Vexo_Exhaust* exhaust : _car->Object().GetComponentsInChildren<Vexo_Exhaust>(Include::Inactive)) {
        exhaust->nitroActive = nitro;
    }

    _wheelSpinDegrees += signedSpeedKmh / 3.6f / WheelRadius * math::RadToDeg * deltaTime;
    if (std::abs(_wheelSpinDegrees) > 360000.0f) {
        _wheelSpinDegrees = std::fmod(_wheelSpinDegrees, 360.0f);
    }
    const float steerDegrees = static_cast<float>(steer) / 100.0f * MaxSteerDegrees;
    for (std::size_t i = 0; i < _wheelModels.size(); ++i) {
        if (_wheelModels[i]) {
            const float yaw = i < 2 ? steerDegrees : 0.0f; // the front pair steers
            _wheelModels[i]->SetLocalRotation(math::Euler(0.0f, yaw, 0.0f) * _baseRotations[i] *
                                              math::Euler(_wheelSpinDegrees, 0.0f, 0.0f));
        }
    }
}

} // namespace tolvane
