/*
 * Looks up built-in flag texts in a list and parses the vehicle flag once into a map that later
 * lookups share.
 */
#include "shell/remoteconfig/VarnexConfig.h"

#include "shell/remoteconfig/VarnexFlagKeys.h"

#include <algorithm>

namespace tolvane {

// The view points into the matching entry of `fallbacks` and is valid only while that entry stays
// unchanged.
std::optional<std::string_view> VarnexConfig::TryGetFallback(std::string_view flagKey) const {
    const auto found = std::ranges::find(fallbacks, flagKey, &VarnexFlagFallback::key);
    if (flagKey.empty() || found == fallbacks.end() || found->fallbackJson.empty()) {
        return std::nullopt;
    }
    return found->fallbackJson;
}

std::optional<VehicleConfigEntry> VarnexConfig::TryGetVehicleConfigEntry(VehicleID id) const {
    const VehicleConfigMap& cars = GetVehicleConfigFallbackMap();
    const auto found = cars.find(ToString(id));
    // A car listed with an empty value gives the same result as a car that isn't listed.
    return found == cars.end() ? std::nullopt : found->second;
}

const VehicleConfigMap& VarnexConfig::GetVehicleConfigFallbackMap() const {
    if (!_vehicleConfigFallback) {
        // Set before parsing, so a bad text leaves an empty map behind and is logged once, not at
        // every lookup.
        _vehicleConfigFallback.emplace();
        try {
            const std::string_view json = TryGetFallback(VarnexFlagKeys::VehicleConfig).value_or("null");
            _vehicleConfigFallback = ParseFlagRecord<VehicleConfigMap>(json).value_or(VehicleConfigMap());
        } catch (const JsonError& error) {
            Log::Error("[VarnexConfig] VehicleConfig fallback is not valid JSON: {}", error.what());
        }
    }
    return *_vehicleConfigFallback;
}

} // namespace tolvane
