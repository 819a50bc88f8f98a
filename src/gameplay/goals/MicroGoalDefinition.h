#pragma once

#include "engine/canvas/Sprite.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"

#include <string>

namespace tolvane {

/// What a micro goal measures. The numbers are stored in goal tables.
enum class MicroGoalType {
    ReachSpeed = 0,
    HoldSpeed = 1,
    DriftDuration = 2,
    DriftPoints = 3,
    AirTime = 4,
    DriveDistance = 5,
    CollectCoins = 6,
    UseNitro = 7,
    DriveNoCrash = 8,
    DriveNoBrake = 9,
    DriveNoSteer = 10,
    ReachFullDamage = 11,
    WatchRewardedAd = 12,
    Destructibles = 13,
};
TOLVANE_ENUM_NAMES(MicroGoalType, ReachSpeed, HoldSpeed, DriftDuration, DriftPoints, AirTime, DriveDistance,
                   CollectCoins, UseNitro, DriveNoCrash, DriveNoBrake, DriveNoSteer, ReachFullDamage, WatchRewardedAd,
                   Destructibles)

/// One template of a micro goal, authored in the goal table. Targets are in the kind's unit: km/h, seconds, points,
/// metres or a count.
struct MicroGoalDefinition {
    MicroGoalType goalType = MicroGoalType::ReachSpeed;
    float targetValue = 100.0f;                 // below 0.1 counts as 0.1
    float secondaryTarget = 0.0f;               // HoldSpeed: seconds to hold; otherwise only for the label
    int rewardGold = 50;                        // 0 or less pays nothing
    float timeoutSeconds = 60.0f;               // without progress
    float pickWeight = 1.0f;                    // relative
    std::string labelFormat = "REACH {0} KM/H"; // {0} the target, {1} the secondary target
    std::string iconName;                       // a Material Design Icons name
    SpritePtr icon;                             // made from the name when the table is read

    MicroGoalType GoalType() const { return goalType; }
    float TargetValue() const { return targetValue; }
    float SecondaryTarget() const { return secondaryTarget; }
    int RewardGold() const { return rewardGold; }
    float TimeoutSeconds() const { return timeoutSeconds; }
    float PickWeight() const { return pickWeight; }
    const SpritePtr& Icon() const { return icon; }

    /// The card's text: the targets rounded to whole numbers, halves to even.
    std::string BuildLabel() const;

    void Describe(Fields& field);
};

} // namespace tolvane
