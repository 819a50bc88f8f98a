#pragma once

#include "engine/core/Json.h"

namespace tolvane {

/// The remote tuning of the timed events, under the flag "EventsConfig".
struct EventsConfig {
    int watchAndEarnGold = 5000; // shown on a watch-and-earn prompt, and paid when its ad grants the reward
    int winAdMultiplier = 3;     // offered by the result screen for a rewarded ad after a win
    int bonusRewardDivider = 4;  // the bonus of every run is the level's reward divided by this; below 1 counts as 1

    /// The bonus of a run of a level that pays `winRewardGold` for a win.
    int BonusFor(int winRewardGold) const { return winRewardGold / std::max(1, bonusRewardDivider); }

    void Describe(Fields& field);
};

} // namespace tolvane
