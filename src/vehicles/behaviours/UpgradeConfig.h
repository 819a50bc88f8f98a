#pragma once

#include "engine/core/Json.h"

#include <map>
#include <string>
#include <vector>

namespace tolvane {

/// The four stats that one upgrade level raises together.
enum class UpgradeStat { EnginePower = 0, BrakeTorque = 1, MaxSpeed = 2, ShiftSpeed = 3 };

/// The remote tuning of car upgrades: how many stages there are, what each does and what it costs. Stage 1 is the car
/// as it comes, so a car's upgrade level runs from 0 to `MaxLevel`, and buying level L + 1 buys stage L + 2.
struct UpgradeConfig {
    int MaxStage = 5;
    std::vector<float> StagePricePercents{0.08f, 0.14f, 0.22f, 0.32f}; // of the car's value, stages 2 on
    int FallbackVehicleValue = 2000;                                   // gold
    std::map<std::string, int, std::less<>> VehicleValueOverrides;     // by `VehicleID` member name
    float EngineTorquePercentPerStage = 0.07f;
    float BrakeTorquePercentPerStage = 0.08f;
    float MaxSpeedPercentPerStage = 0.04f;
    float ShiftDelayPercentPerStage = 0.1f;
    float MinShiftDelay = 0.15f; // s; a car that shifts faster keeps its own

    int MaxLevel() const;
    int ClampLevel(int level) const;
    float StatMultiplier(UpgradeStat stat, int level) const;
    /// s of a gear change at that level.
    float ShiftDelayFor(float stockDelay, int level) const;
    /// Gold, in tens and at least 10; 0 for stage 1, a stage beyond the last, or without prices.
    int GetStagePrice(int targetStage, int vehicleValue) const;

    void Describe(Fields& field);
};

} // namespace tolvane
