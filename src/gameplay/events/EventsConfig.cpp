/*
 * Binds each key of the event tuning to the member that holds it.
 */
#include "gameplay/events/EventsConfig.h"

namespace tolvane {

void EventsConfig::Describe(Fields& field) {
    field("WatchAndEarnGold", watchAndEarnGold);
    field("WinAdMultiplier", winAdMultiplier);
    field("BonusRewardDivider", bonusRewardDivider);
}

} // namespace tolvane
