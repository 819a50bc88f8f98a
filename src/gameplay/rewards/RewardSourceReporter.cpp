/*
 * Passes reward announcements on to static events and drops those without a source or a positive
 * sum, so that listeners need no such checks of their own.
 */
#include "gameplay/rewards/RewardSourceReporter.h"

namespace tolvane {

void RewardSourceReporter::Report(RewardSource source) {
    if (source != RewardSource::None) {
        OnReported(source);
    }
}

void RewardSourceReporter::ReportPending(RewardSource source, int delta) {
    if (source != RewardSource::None && delta > 0) {
        OnPendingPreview(source, delta);
    }
}

void RewardSourceReporter::CancelPending(RewardSource source, int amount) {
    if (source != RewardSource::None && amount > 0) {
        OnPendingCancelled(source, amount);
    }
}

} // namespace tolvane
