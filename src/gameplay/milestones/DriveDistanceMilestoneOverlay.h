#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

/// The way to the next distance milestone.
class DriveDistanceMilestoneOverlay final : public OverlayBase {};

} // namespace tolvane
