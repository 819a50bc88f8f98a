#pragma once

#include "engine/core/Event.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

namespace tolvane {

/// Scores the player's drifts and pays gold for them. The HUD shows a drift's points and gold as they grow.
class DriftRewardBehaviour final : public VehicleBehaviourBase {
public:
    Event<> DriftStarted;
    Event<int, int> DriftScoreChanged; // points, gold
    Event<int, int> DriftEnded;        // points, gold
};

} // namespace tolvane
