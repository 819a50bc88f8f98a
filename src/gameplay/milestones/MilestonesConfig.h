#pragma once

#include "engine/core/Json.h"

namespace tolvane {

struct MilestoneConfigEntry {
    int thresholdKm = 1; // driven in total
    int rewardGold = 1000;

    void Describe(Fields& field);
};

/// An endless row of milestones, whose beginning is a table. With an empty table none is ever reached.
struct MilestonesConfig {
    std::vector<MilestoneConfigEntry> milestones; // ascending
    float distanceMultiplier = 1.0f;
    int repeatStepKm = 5; // after the table
    int repeatReward = 5000;
    int rewardAdMultiplier = 3;
    float popupCloseSeconds = 6.0f;

    int ExplicitCount() const { return static_cast<int>(milestones.size()); }
    int GetThresholdKm(int index) const;
    int GetReward(int index) const;

    void Describe(Fields& field);
};

} // namespace tolvane
