#pragma once

#include "engine/core/Event.h"
#include "gameplay/rewards/RewardSource.h"

namespace tolvane {

/// Where the next gold comes from, and gold announced before it is paid, for the gold popup to label and show.
class RewardSourceReporter {
public:
    static inline StaticEvent<RewardSource> OnReported;
    static inline StaticEvent<RewardSource, int> OnPendingPreview;
    static inline StaticEvent<RewardSource, int> OnPendingCancelled;

    /// Just before the source adds its gold to the save. Nothing for None.
    static void Report(RewardSource source);
    /// Gold that the source expects to pay later. Nothing for None or a delta of 0 or less.
    static void ReportPending(RewardSource source, int delta);
    /// Announced gold that will not be paid after all. Nothing for None or an amount of 0 or less.
    static void CancelPending(RewardSource source, int amount);
};

} // namespace tolvane
