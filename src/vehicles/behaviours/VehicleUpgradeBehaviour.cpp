/*
 * Scales five values of a car's controller from one captured copy of them, with factors from a
 * config that is fetched once. Creation captures the copy and then applies the saved level. A
 * later level is worked out from the same copy, so going down works as well as going up. The
 * display values come from the same sums, without writing to the controller.
 */
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

const UpgradeConfig& VehicleUpgradeBehaviour::Config() {
    if (!_config) {
        _config = VarnexConfigResolver::Get<UpgradeConfig>(VarnexFlagKeys::UpgradeConfig);
    }
    return *_config;
}

VehicleID VehicleUpgradeBehaviour::VehicleId() const {
    return mainVehicleBehaviour ? mainVehicleBehaviour->vehicleID : VehicleID::None;
}

int VehicleUpgradeBehaviour::SavedLevel() {
    return Config().ClampLevel(SaveManager::GetVehicleUpgradeLevel(VehicleId()));
}

void VehicleUpgradeBehaviour::OnCreate() {
    if (!controller) {
        Log::Error("[VehicleUpgradeBehaviour] " + Name() +
                   " is missing its controller reference; upgrades disabled. Re-run MainVehicleBehaviour.Validate to "
                   "wire it.");
        // Disabling doesn't stop direct calls, so CaptureStock and ApplyLevel check the controller
        // themselves.
        SetEnabled(false);
        return;
    }
    CaptureStock();
    ApplyLevel(SavedLevel());
}

void VehicleUpgradeBehaviour::CaptureStock() {
    // A second capture would read values that a level has already scaled: 400 N m at a factor of
    // 1.1 is 440, and would become 484 the next time.
    if (_stockCaptured || !controller) {
        return;
    }
    const Vexo_CarControllerV4& car = *controller;
    _stock = {.engineTorque = car.maxEngineTorque,
              .brakeTorque = car.brakeTorque,
              .maxSpeed = car.maxspeed,
              .finalRatio = car.finalRatio,
              .shiftDelay = car.gearShiftingDelay};
    _stockCaptured = true;
}

void VehicleUpgradeBehaviour::ApplyLevel(int level) {
    if (!controller) {
        return;
    }
    CaptureStock();
    const UpgradeConfig& config = Config();
    const int clamped = config.ClampLevel(level);
    const float speedUp = config.StatMultiplier(UpgradeStat::MaxSpeed, clamped);
    Vexo_CarControllerV4& car = *controller;
    car.maxEngineTorque = _stock.engineTorque * config.StatMultiplier(UpgradeStat::EnginePower, clamped);
    car.brakeTorque = _stock.brakeTorque * config.StatMultiplier(UpgradeStat::BrakeTorque, clamped);
    // The controller works its top speed out of the gearing, so the longer final drive is what raises it.
    car.maxspeed = _stock.maxSpeed * speedUp;
    // At a factor of 1.25, 200 km/h becomes 250 and a ratio of 4.0 becomes 3.2, so their product
    // stays at 800.
    car.finalRatio = _stock.finalRatio / speedUp;
    car.gearShiftingDelay = config.ShiftDelayFor(_stock.shiftDelay, clamped);
    car.ReCreateEngineTorqueCurve();
    _appliedLevel = clamped;
}

float VehicleUpgradeBehaviour::GetDisplayValue(UpgradeStat stat, int level) {
    // Captures here too, in case a value is asked for before creation has run. Without a
    // controller the stock stays at zero, and so do the three multiplied stats.
    CaptureStock();
    const UpgradeConfig& config = Config();
    switch (stat) {
    case UpgradeStat::EnginePower:
        return _stock.engineTorque * config.StatMultiplier(stat, level);
    case UpgradeStat::BrakeTorque:
        return _stock.brakeTorque * config.StatMultiplier(stat, level);
    case UpgradeStat::MaxSpeed:
        return _stock.maxSpeed * config.StatMultiplier(stat, level);
    case UpgradeStat::ShiftSpeed:
        return config.ShiftDelayFor(_stock.shiftDelay, level);
    }
    return 0.0f;
}

void VehicleUpgradeBehaviour::PlayPurchaseReaction() {
    RigidBody* body = Object().GetComponent<RigidBody>();
    if (body && !body->IsKinematic()) {
        // A velocity change ignores mass and inertia, so heavy and light cars rock at the same
        // rate.
        body->AddTorque(-GetTransform().Right() * purchaseRockPitchVelocity, PushKind::VelocityChange);
    }
}

} // namespace tolvane
