#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

/// Presents the reward of a distance milestone.
class MilestoneCompletedOverlay final : public OverlayBase {
public:
    /// Hides it at once, without claiming the reward.
    void ForceClose() { Hide(true); }
};

} // namespace tolvane
