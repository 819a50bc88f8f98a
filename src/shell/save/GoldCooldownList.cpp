/*
 * Turns the list of collected coins into compact JSON and reads it from a record. Both directions
 * spell the member names out, so a name changed in one must change in the other.
 */
#include "shell/save/GoldCooldownList.h"

#include "shell/remoteconfig/RecordReader.h"

#include <nlohmann/json.hpp>

namespace tolvane {

void GoldCooldownData::Read(const RecordReader& in) {
    in.Field("id", id);
    in.Field("collectedUnixSeconds", collectedUnixSeconds);
}

void GoldCooldownList::Read(const RecordReader& in) {
    in.Field("golds", golds);
}

std::string GoldCooldownList::ToJson() const {
    auto records = nlohmann::ordered_json::array();
    for (const GoldCooldownData& gold : golds) {
        records.push_back({{"id", gold.id}, {"collectedUnixSeconds", gold.collectedUnixSeconds}});
    }
    return CompactJson({{"golds", std::move(records)}});
}

} // namespace tolvane
