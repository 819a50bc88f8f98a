/*
 * Names the flags and gathers them in one array, which the config service walks to request, cache
 * and seed them. A new flag needs both a constant and a place in that array; with the constant
 * alone it is never requested or seeded.
 */
#pragma once

#include <array>
#include <string_view>

/// The remote-configuration flags. Each has its built-in fallback in assets/config/<key>.json.
namespace tolvane::VarnexFlagKeys {

// The text itself is the key in the request, the cache and the built-in list. Changing it leaves
// values cached under the old text unread.
inline constexpr std::string_view VehicleConfig = "VehicleConfig";
inline constexpr std::string_view AdConfig = "AdConfig";
inline constexpr std::string_view MilestonesConfig = "MilestonesConfig";
inline constexpr std::string_view FreeGoldConfig = "FreeGoldConfig";
inline constexpr std::string_view CurrencyConfig = "CurrencyConfig";
inline constexpr std::string_view EventsConfig = "EventsConfig";
inline constexpr std::string_view OfflinePlayConfig = "OfflinePlayConfig";
inline constexpr std::string_view CustomizationConfig = "CustomizationConfig";
inline constexpr std::string_view ActionRewardsConfig = "ActionRewardsConfig";
inline constexpr std::string_view UpgradeConfig = "UpgradeConfig";

/// In the order in which they are requested.
inline constexpr std::array All = {VehicleConfig,       AdConfig,     MilestonesConfig,  FreeGoldConfig,
                                   CurrencyConfig,      EventsConfig, OfflinePlayConfig, CustomizationConfig,
                                   ActionRewardsConfig, UpgradeConfig};

} // namespace tolvane::VarnexFlagKeys
