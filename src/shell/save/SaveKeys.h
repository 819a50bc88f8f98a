/*
 * Gives the stores' keys one spelling, shared by the code that reads a value and the code that
 * writes it. The values are plain numbers or text, apart from the two lists kept as JSON
 * documents. A damaged document is set aside under its own key with "_corrupt" or "_corrupt_2" and
 * so on appended, so a new key should not take such a name.
 */
#pragma once

#include <string_view>

/// The names under which progress and settings are stored. Players' saves depend on them: never rename one.
namespace tolvane::SaveKeys {

inline constexpr std::string_view UserId = "user_id";
inline constexpr std::string_view PlayerName = "player_name";
// The stored name differs from the constant's: a search through a save has to look for "coins".
inline constexpr std::string_view Gold = "coins";
inline constexpr std::string_view SelectedVehicle = "selected_vehicle";
inline constexpr std::string_view DistanceDriven = "distance_driven";
inline constexpr std::string_view DistanceMilestonesClaimed = "distance_milestones_claimed";
inline constexpr std::string_view DistanceDrivenRemainder = "distance_driven_remainder"; // under 1 km, as REAL
inline constexpr std::string_view MasterVolume = "master_volume";
inline constexpr std::string_view SfxVolume = "sfx_volume";
inline constexpr std::string_view MusicVolume = "music_volume";
// Stored as 1 or 0; another number reads as off.
inline constexpr std::string_view Vibration = "vibration";
inline constexpr std::string_view ResolutionQuality = "resolution_quality";
inline constexpr std::string_view ShadowQuality = "shadow_quality";
inline constexpr std::string_view Vehicles = "vehicles";            // a VehicleList as JSON
inline constexpr std::string_view GoldCooldowns = "gold_cooldowns"; // a GoldCooldownList as JSON
inline constexpr std::string_view NitroCount = "nitro_count";
inline constexpr std::string_view JumpChallengeLevel = "jump_challenge_level";
inline constexpr std::string_view TimeTrialLevel = "time_trial_level";
// Becomes 1 on the first launch, and is compared with exactly 1.
inline constexpr std::string_view HasLaunchedBefore = "has_launched_before";
// Goes up by one with each SaveManager::Save, and stays at the largest int once there.
inline constexpr std::string_view SaveCounter = "save_counter";
inline constexpr std::string_view AdDailyInterDay = "ad_daily_inter_day";
inline constexpr std::string_view AdDailyInterCount = "ad_daily_inter_count";
inline constexpr std::string_view VarnexConfig = "varnex_config_cache";
inline constexpr std::string_view VarnexAccessToken = "varnex_access_token";   // credential store
inline constexpr std::string_view VarnexRefreshToken = "varnex_refresh_token"; // credential store
inline constexpr std::string_view VarnexAccessExpires = "varnex_access_expires";
inline constexpr std::string_view VarnexRefreshExpires = "varnex_refresh_expires";
inline constexpr std::string_view VarnexAuthUserId = "varnex_auth_user_id";
inline constexpr std::string_view VarnexAuthEnvId = "varnex_auth_env_id";

} // namespace tolvane::SaveKeys
