/*
 * Turns the upgrade tuning into usable numbers: stat multipliers, gear change times and stage
 * prices. Levels are clamped to the valid range before use, so an out-of-range level acts like the
 * nearest valid one. Prices go by stage, which is one higher than the level.
 */
#include "vehicles/behaviours/UpgradeConfig.h"

#include "engine/math/Math.h"

namespace tolvane {

int UpgradeConfig::MaxLevel() const {
    // Five stages give levels 0 to 4. The floor of 0 keeps the bounds in `ClampLevel` in order,
    // which `std::clamp` requires, even if `MaxStage` is 0 or negative.
    return std::max(0, MaxStage - 1);
}

int UpgradeConfig::ClampLevel(int level) const {
    return std::clamp(level, 0, MaxLevel());
}

// Levels add up linearly and don't compound: engine power at level 3 is 1 + 0.07 * 3 = 1.21. Shift
// speed gives 1 because `ShiftDelayFor` handles it.
float UpgradeConfig::StatMultiplier(UpgradeStat stat, int level) const {
    const auto levels = static_cast<float>(ClampLevel(level));
    switch (stat) {
    case UpgradeStat::EnginePower:
        return 1.0f + EngineTorquePercentPerStage * levels;
    case UpgradeStat::BrakeTorque:
        return 1.0f + BrakeTorquePercentPerStage * levels;
    case UpgradeStat::MaxSpeed:
        return 1.0f + MaxSpeedPercentPerStage * levels;
    case UpgradeStat::ShiftSpeed:
        break;
    }
    return 1.0f;
}

float UpgradeConfig::ShiftDelayFor(float stockDelay, int level) const {
    const auto levels = static_cast<float>(ClampLevel(level));
    // At level 4 a stock delay of 0.3 s becomes 0.18 s, while 0.2 s would become 0.12 s and stops
    // at the 0.15 s minimum. A stock delay of 0.1 s stays as it is, since an upgrade must not slow
    // it down.
    return std::max(std::min(MinShiftDelay, stockDelay), (1.0f - ShiftDelayPercentPerStage * levels) * stockDelay);
}

int UpgradeConfig::GetStagePrice(int targetStage, int vehicleValue) const {
    if (targetStage <= 1 || targetStage > MaxStage || StagePricePercents.empty()) {
        return 0;
    }
    // Stage 2 uses the first entry, and stages beyond the end of the list use the last one.
    const std::size_t index = std::min(static_cast<std::size_t>(targetStage - 2), StagePricePercents.size() - 1);
    // Rounding is done in tens: stage 3 of a car worth 2000 gives 0.14 * 2000 / 10 = 28, so 280
    // gold.
    const float tens = StagePricePercents[index] * static_cast<float>(vehicleValue) / 10.0f;
    return std::max(10, math::SaturatingMultiply(math::RoundToInt(tens), 10));
}

void UpgradeConfig::Describe(Fields& field) {
    field("MaxStage", MaxStage);
    field("StagePricePercents", StagePricePercents);
    field("FallbackVehicleValue", FallbackVehicleValue);
    field("VehicleValueOverrides", VehicleValueOverrides);
    field("EngineTorquePercentPerStage", EngineTorquePercentPerStage);
    field("BrakeTorquePercentPerStage", BrakeTorquePercentPerStage);
    field("MaxSpeedPercentPerStage", MaxSpeedPercentPerStage);
    field("ShiftDelayPercentPerStage", ShiftDelayPercentPerStage);
    field("MinShiftDelay", MinShiftDelay);
}

} // namespace tolvane
