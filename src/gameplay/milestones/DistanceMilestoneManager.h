#pragma once

#include "engine/core/Event.h"

namespace tolvane {

struct MilestonesConfig;

/// Which distance milestones the saved kilometres have reached, and the claiming of their rewards, strictly in order.
class DistanceMilestoneManager {
public:
    static inline StaticEvent<> OnProgressChanged;
    static inline StaticEvent<> OnPendingChanged;

    /// Only the first call does anything.
    static void Initialize();
    static std::shared_ptr<const MilestonesConfig> Config();

    static bool HasPending();
    /// Both pay the next reached milestone and save; false when none is pending.
    static bool ClaimNextPending();
    static bool ClaimNextPendingWithAdBonus();

private:
    static bool Resolve(int multiplier);
};

} // namespace tolvane
