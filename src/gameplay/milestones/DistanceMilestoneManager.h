#pragma once

#include "engine/core/Event.h"

namespace tolvane {

struct MilestonesConfig;

/// One milestone of the endless row. An empty one (all 0) stands for none.
struct DistanceMilestoneInfo {
    int index = 0; // 0-based
    int thresholdKm = 0;
    int rewardGold = 0;

    bool IsValid() const { return thresholdKm > 0; }
};

/// Which distance milestones the saved kilometres have reached, and the claiming of their rewards, strictly in order.
class DistanceMilestoneManager {
public:
    static inline StaticEvent<> OnProgressChanged;
    static inline StaticEvent<> OnPendingChanged;

    /// Only the first call does anything.
    static void Initialize();
    static std::shared_ptr<const MilestonesConfig> Config();

    /// The saved kilometres and those of this drive that are not saved yet.
    static float LiveDistanceKm();
    /// The odometer's kilometres of this drive that are not saved yet. Cleared whenever the saved distance changes.
    static void ReportSessionDistanceKm(float km);
    /// The factor of the record on driven distance; 1 where the record's is not positive.
    static float DistanceMultiplier();
    /// Whether the whole live kilometres reach a milestone that the saved ones don't, so that they are worth saving.
    static bool HasUncommittedReachedMilestone();
    /// The first milestone still ahead of the whole live kilometres, or `offset` after it. Empty without a table.
    static DistanceMilestoneInfo GetUpcomingMilestone(int offset);

    static bool HasPending();
    /// Both pay the next reached milestone and save; false when none is pending.
    static bool ClaimNextPending();
    static bool ClaimNextPendingWithAdBonus();

private:
    static bool Resolve(int multiplier);
    static int ReachedCountAt(float km);
};

} // namespace tolvane
