#pragma once

#include "shell/remoteconfig/RecordReader.h"

namespace tolvane {

struct OfflinePlayConfig {
    bool offlinePlayAllowed = true;
    bool blockOnConnectionLost = true;   // only matters when offline play is not allowed
    float recheckIntervalSeconds = 1.0f; // clamped where it is used

    void Read(const RecordReader& in) {
        in.Field("OfflinePlayAllowed", offlinePlayAllowed);
        in.Field("BlockOnConnectionLost", blockOnConnectionLost);
        in.Field("RecheckIntervalSeconds", recheckIntervalSeconds);
    }
};

} // namespace tolvane
