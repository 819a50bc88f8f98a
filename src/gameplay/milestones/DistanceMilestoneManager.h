#pragma once

#include "engine/core/Event.h"

#include <memory>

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
/// The kilometres and the claimed count live in the save, the table in the remote record, read at every use; the only
/// state here is the odometer's kilometres of this drive that are not saved yet.
class DistanceMilestoneManager {
public:
    static constexpr int MaxMilestonesPerPass = 1000;

    static inline StaticEvent<> OnProgressChanged;
    static inline StaticEvent<> OnPendingChanged;

    /// Only the first call does anything.
    static void Initialize();
    static std::shared_ptr<const MilestonesConfig> Config();

    static int DistanceDrivenKm();
    /// The saved kilometres and those of this drive that are not saved yet.
    static float LiveDistanceKm();
    /// The same to every whole kilometre that a save holds, for showing.
    static double LiveDistanceKmExact();
    /// The odometer's kilometres of this drive that are not saved yet. Cleared whenever the saved distance changes.
    static void ReportSessionDistanceKm(float km);
    /// The factor of the record on driven distance; 1 where the record's is not positive.
    static float DistanceMultiplier();
    /// Whether the whole live kilometres reach a milestone that the saved ones don't, so that they are worth saving.
    static bool HasUncommittedReachedMilestone();
    /// The first milestone still ahead of the whole live kilometres, or `offset` after it. Empty without a table.
    static DistanceMilestoneInfo GetUpcomingMilestone(int offset);

    static int MilestonesClaimed();
    /// At least 1.
    static int RewardAdMultiplier();
    /// At least 0.1 s.
    static float PopupCloseSeconds();

    /// Milestones reached at the saved kilometres, claimed or not.
    static int ReachedCount();
    static int PendingCount();
    static bool HasPending();
    /// The first milestone that is reached and not claimed; empty when there is none.
    static DistanceMilestoneInfo NextPending();
    /// The first milestone ahead of the saved kilometres, and the share of its threshold that they cover.
    static DistanceMilestoneInfo CurrentMilestone();
    static float CurrentProgress01();
    /// The same for the live kilometres, whole ones deciding which milestone it is.
    static DistanceMilestoneInfo LiveCurrentMilestone();
    static float LiveCurrentProgress01();
    /// Where the way to it began: the threshold of the one before, or 0.
    static int GetMilestoneStartKm(const DistanceMilestoneInfo& info);

    /// Both pay the next reached milestone and save; false when none is pending.
    static bool ClaimNextPending();
    static bool ClaimNextPendingWithAdBonus();

private:
    static bool Resolve(bool withAdBonus);
    static int ReachedCountAt(float km);
    static DistanceMilestoneInfo MilestoneAt(int index);
};

} // namespace tolvane
