#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <memory>

namespace tolvane {

class DriverCharacterRig;
class MainVehicleBehaviour;
class ObjectTemplate;

/// Seats a driver in the car in the city, puts the hands on the steering wheel and the feet on the pedals by IK, and
/// turns the wheel with the steering. Cars in the garage stay empty. The on-foot mode hides the driver while the
/// player walks.
class VehicleDriverBehaviour final : public Component {
public:
    std::shared_ptr<ObjectTemplate> driverTemplate; // its root carries the DriverCharacterRig
    Ref<Transform> steeringWheelPivot;              // turns about its local z
    float maxGripAngle = 40.0f;                     // degrees of the wheel at full steer
    Ref<MainVehicleBehaviour> mainVehicleBehaviour;
    Ref<Transform> driverRoot; // where the hips rest
    Ref<Transform> handTargetLeft;
    Ref<Transform> handTargetRight;
    Ref<Transform> footTargetLeft;
    Ref<Transform> footTargetRight;
    float handPositionWeight = 1.0f;
    float handRotationWeight = 1.0f;
    float footPositionWeight = 1.0f;
    /// The hands keep the orientation that the seated pose gives them, on the wheel.
    bool bakeHandRotations = true;

    Ref<DriverCharacterRig> Driver() const { return _driver; }
    void SetDriver(Ref<DriverCharacterRig> driver) { _driver = std::move(driver); }

private:
    void OnStart() override;
    void OnLateFrame() override;

    Task<> SetUpIk();

    Ref<DriverCharacterRig> _driver;
    Quat _gripNeutralLocalRotation = math::Identity;
    bool _gripNeutralCaptured = false;
};

} // namespace tolvane
