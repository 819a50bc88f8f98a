#include "shell/remoteconfig/ResolvedVehicleConfig.h"

#include "engine/core/Json.h"

namespace tolvane {

VehicleObtainType VehicleConfigEntry::ToObtainType() const {
    using enum VehicleObtainType;
    if (free) {
        return Free;
    }
    constexpr VehicleObtainType NoWay{};
    return (byGold ? ByGold : NoWay) | (byWatchAds ? ByWatchAds : NoWay) | (distanceKm ? DistanceMilestoneKm : NoWay);
}

void VehicleConfigEntry::Describe(Fields& field) {
    field("by_gold", byGold);
    field("by_watch_ads", byWatchAds);
    field("distance_km", distanceKm);
    field("free", free);
}

ResolvedVehicleConfig ResolvedVehicleConfig::From(const std::optional<VehicleConfigEntry>& entry) {
    if (!entry) {
        return None;
    }
    return {entry->ToObtainType(), entry->byGold.value_or(0), entry->byWatchAds.value_or(0),
            entry->distanceKm.value_or(0)};
}

} // namespace tolvane
