/*
 * Extends a short table of milestones into an endless row by repeating a fixed step and reward.
 */
#include "gameplay/milestones/MilestonesConfig.h"

namespace tolvane {

void MilestoneConfigEntry::Describe(Fields& field) {
    field("ThresholdKm", thresholdKm);
    field("RewardGold", rewardGold);
}

int MilestonesConfig::GetThresholdKm(int index) const {
    if (milestones.empty() || index < 0) {
        // The largest int stands for a milestone that is never reached.
        return std::numeric_limits<int>::max();
    }
    if (index < ExplicitCount()) {
        return milestones[index].thresholdKm;
    }
    // With a table of 3 ending at 20 km and a step of 5, index 3 gives 25 and index 4 gives 30.
    // The sum is 64-bit and saturated, and a step below 1 counts as 1.
    const std::int64_t repeats = index - ExplicitCount() + 1;
    return math::Saturate(milestones.back().thresholdKm + repeats * std::max(repeatStepKm, 1));
}

int MilestonesConfig::GetReward(int index) const {
    if (milestones.empty() || index < 0) {
        return 0;
    }
    return index < ExplicitCount() ? milestones[index].rewardGold : repeatReward;
}

void MilestonesConfig::Describe(Fields& field) {
    field("Milestones", milestones);
    field("DistanceMultiplier", distanceMultiplier);
    field("RepeatStepKm", repeatStepKm);
    field("RepeatReward", repeatReward);
    field("RewardAdMultiplier", rewardAdMultiplier);
    field("PopupCloseSeconds", popupCloseSeconds);
}

} // namespace tolvane
