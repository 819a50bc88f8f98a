#pragma once

#include "engine/core/Json.h"

namespace tolvane {

struct OfflinePlayConfig {
    bool offlinePlayAllowed = true;
    bool blockOnConnectionLost = true;   // only matters when offline play is not allowed
    float recheckIntervalSeconds = 1.0f; // clamped where it is used

    void Describe(Fields& field) {
        field("OfflinePlayAllowed", offlinePlayAllowed);
        field("BlockOnConnectionLost", blockOnConnectionLost);
        field("RecheckIntervalSeconds", recheckIntervalSeconds);
    }
};

} // namespace tolvane
