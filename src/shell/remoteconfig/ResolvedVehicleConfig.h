#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tolvane {

class Fields;

/// Bit flags. With none set the car cannot be obtained.
enum class VehicleObtainType : std::int32_t { ByGold = 1, ByWatchAds = 2, DistanceMilestoneKm = 4, Free = 8 };

constexpr VehicleObtainType operator|(VehicleObtainType a, VehicleObtainType b) {
    return static_cast<VehicleObtainType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// One car of the flag "VehicleConfig", as it is written there.
struct VehicleConfigEntry {
    std::optional<int> byGold;
    std::optional<int> byWatchAds;
    std::optional<int> distanceKm;
    bool free = false;

    /// `Free` alone when the car is free; otherwise a flag for each value that is present, even a zero.
    VehicleObtainType ToObtainType() const;
    void Describe(Fields& field);
};

/// The flag "VehicleConfig": entries by the exact member name of their VehicleID. A null entry counts as missing.
using VehicleConfigMap = std::map<std::string, std::optional<VehicleConfigEntry>>;

/// How a car is obtained, and for how much.
struct ResolvedVehicleConfig {
    VehicleObtainType obtainType{};
    int goldValue = 0;
    int adsValue = 0;
    int distanceKm = 0;

    static const ResolvedVehicleConfig None;

    static ResolvedVehicleConfig From(const std::optional<VehicleConfigEntry>& entry);

    /// True when any of the given flags is set.
    constexpr bool Has(VehicleObtainType flags) const {
        return (static_cast<std::int32_t>(obtainType) & static_cast<std::int32_t>(flags)) != 0;
    }
    bool operator==(const ResolvedVehicleConfig&) const = default;
};

inline constexpr ResolvedVehicleConfig ResolvedVehicleConfig::None{};

} // namespace tolvane
