#pragma once

#include "engine/core/Json.h"

namespace tolvane {

/// The remote record of free gold: how long a coin's ad offer stays open, and what a watched ad pays.
struct FreeGoldConfig {
    float claimPopupSeconds = 5.0f;
    int watchAdsRewardGold = 100;

    void Describe(Fields& field);
};

} // namespace tolvane
