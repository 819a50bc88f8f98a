#pragma once

#include "content/screens/Kit.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"

namespace tolvane {

/// The way to the next milestone, under the map.
kit::Node<DriveDistanceMilestoneOverlay> BuildDriveDistanceMilestoneOverlay(const kit::Box& ui);
/// The reward of a reached milestone, where the speedometer stands, which makes room for it.
kit::Node<MilestoneCompletedOverlay> BuildMilestoneCompletedOverlay(const kit::Box& ui);

} // namespace tolvane
