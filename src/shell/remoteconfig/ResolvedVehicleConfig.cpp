#include "shell/remoteconfig/ResolvedVehicleConfig.h"

#include "shell/remoteconfig/RecordReader.h"

namespace tolvane {

VehicleObtainType VehicleConfigEntry::ToObtainType() const {
    using enum VehicleObtainType;
    if (free) {
        return Free;
    }
    constexpr VehicleObtainType NoWay{};
    return (byGold ? ByGold : NoWay) | (byWatchAds ? ByWatchAds : NoWay) | (distanceKm ? DistanceMilestoneKm : NoWay);
}

void VehicleConfigEntry::Read(const RecordReader& in) {
    in.Field("by_gold", byGold);
    in.Field("by_watch_ads", byWatchAds);
    in.Field("distance_km", distanceKm);
    in.Field("free", free);
}

ResolvedVehicleConfig ResolvedVehicleConfig::From(const std::optional<VehicleConfigEntry>& entry) {
    if (!entry) {
        return None;
    }
    return {entry->ToObtainType(), entry->byGold.value_or(0), entry->byWatchAds.value_or(0),
            entry->distanceKm.value_or(0)};
}

} // namespace tolvane
