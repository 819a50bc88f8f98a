#pragma once

#include "engine/core/Json.h"

namespace tolvane {

struct GoldCooldownData {
    std::string id;
    std::int64_t collectedUnixSeconds = 0;

    void Describe(Fields& field) {
        field("id", id);
        field("collectedUnixSeconds", collectedUnixSeconds);
    }
};

/// The document under `SaveKeys::GoldCooldowns`: the coins that were picked up and have not come back yet.
struct GoldCooldownList {
    std::vector<GoldCooldownData> golds;

    void Describe(Fields& field) { field("golds", golds); }
};

} // namespace tolvane
