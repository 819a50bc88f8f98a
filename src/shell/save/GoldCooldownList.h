#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

class RecordReader;

struct GoldCooldownData {
    std::string id;
    std::int64_t collectedUnixSeconds = 0;

    void Read(const RecordReader& in);
};

/// The document under `SaveKeys::GoldCooldowns`: the coins that were picked up and have not come back yet.
struct GoldCooldownList {
    std::vector<GoldCooldownData> golds;

    void Read(const RecordReader& in);
    std::string ToJson() const;
};

} // namespace tolvane
