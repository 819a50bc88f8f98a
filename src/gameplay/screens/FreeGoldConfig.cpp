/*
 * Ties each free gold setting to its key in the record.
 */
#include "gameplay/screens/FreeGoldConfig.h"

namespace tolvane {

void FreeGoldConfig::Describe(Fields& field) {
    field("ClaimPopupSeconds", claimPopupSeconds);
    field("WatchAdsRewardGold", watchAdsRewardGold);
}

} // namespace tolvane
