#pragma once

#include "vehicles/behaviours/UpgradeConfig.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"
#include "vehicles/behaviours/VehicleID.h"

#include <memory>

namespace tolvane {

class Vexo_CarControllerV4;

/// A car's saved upgrade level, applied to its controller: more engine torque, stronger brakes, a longer final drive
/// for a higher top speed, and quicker gear changes. It remembers the authored values when the car is created and
/// applies every level from those, so levels never stack. It runs wherever the car is, the garage included, and
/// computes the values that the upgrade screen shows.
class VehicleUpgradeBehaviour final : public VehicleBehaviourBase {
public:
    Ref<Vexo_CarControllerV4> controller;
    float purchaseRockPitchVelocity = 0.45f; // rad/s

    /// Resolved at the first use and kept; a new remote record reaches a car when the car is made again.
    const UpgradeConfig& Config();
    VehicleID VehicleId() const;
    /// The saved level of this car, held to the levels that exist.
    int SavedLevel();
    /// -1 before the first.
    int AppliedLevel() const { return _appliedLevel; }

    void ApplyLevel(int level);
    /// What the upgrade screen shows of a stat at a level: N m, N m, km/h, or s per gear change.
    float GetDisplayValue(UpgradeStat stat, int level);
    /// Rocks a car that stands on its wheels, as a purchase's thanks. A display car on a turntable doesn't move.
    void PlayPurchaseReaction();

private:
    struct Stock {
        float engineTorque = 0.0f; // N m
        float brakeTorque = 0.0f;  // N m
        float maxSpeed = 0.0f;     // km/h
        float finalRatio = 0.0f;
        float shiftDelay = 0.0f; // s
    };

    void OnCreate() override;
    void CaptureStock();

    Stock _stock;
    bool _stockCaptured = false;
    int _appliedLevel = -1;
    std::shared_ptr<const UpgradeConfig> _config;
};

} // namespace tolvane
