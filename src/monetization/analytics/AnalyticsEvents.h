/*
 * Gives event names, parameter keys and fixed parameter values as compile-time constants, so that
 * a misspelt constant fails to build where a misspelt literal would go out as a new word. An event
 * takes its name from the outer namespace, its keys from Params and, where the value is one of a
 * fixed set, a text from Values. The types tie no key to its values or to an event: all are string
 * views, so a mix-up compiles. The views point at literals, which live as long as the program, so
 * they can be kept without a copy.
 */
#pragma once

#include <string_view>

/// The words that the analytics back end knows. Its reports are built on them: add, but never rename.
namespace tolvane::AnalyticsEvents {

// AnalyticsService cuts event names to a maximum of 39 and replaces spaces, colons and some
// Turkish letters. These names pass through unchanged, because they consist of lower-case ASCII
// letters and underscores and the longest, distance_milestone_completed, has 28 characters. A new
// one outside those bounds would reach the back end as a different word.
inline constexpr std::string_view AdImpression = "ad_impression";
inline constexpr std::string_view AppOpenShown = "app_open_shown";
inline constexpr std::string_view DistanceMilestoneCompleted = "distance_milestone_completed";
inline constexpr std::string_view GoldCollected = "gold_collected";
inline constexpr std::string_view LevelStarted = "level_started";
inline constexpr std::string_view LevelCompleted = "level_completed";
inline constexpr std::string_view NitroUsed = "nitro_used";
inline constexpr std::string_view DriftRewardEarned = "drift_reward_earned";
inline constexpr std::string_view AirtimeRewardEarned = "airtime_reward_earned";
inline constexpr std::string_view DestructibleRewardEarned = "destructible_reward_earned";
inline constexpr std::string_view MicroGoalCompleted = "micro_goal_completed";
inline constexpr std::string_view MicroGoalExpired = "micro_goal_expired";
inline constexpr std::string_view CarPurchase = "car_purchase";
inline constexpr std::string_view RepairTriggered = "repair_triggered";
inline constexpr std::string_view UpgradePurchase = "upgrade_purchase";
inline constexpr std::string_view GarageOpened = "garage_opened";
inline constexpr std::string_view GarageCarViewed = "garage_car_viewed";
inline constexpr std::string_view UpgradeScreenOpened = "upgrade_screen_opened";
inline constexpr std::string_view CustomizationScreenOpened = "customization_screen_opened";
inline constexpr std::string_view CustomizationPurchase = "customization_purchase";
inline constexpr std::string_view CustomizationApplied = "customization_applied";
inline constexpr std::string_view ModeSelected = "mode_selected";
// The mp_ prefix is part of the sent text here, unlike the Mp prefixes in Values, which stay in
// the code: MpEndLeft sends just "left".
inline constexpr std::string_view MpLobbyConnected = "mp_lobby_connected";
inline constexpr std::string_view MpLobbyConnectFailed = "mp_lobby_connect_failed";
inline constexpr std::string_view MpRegionChanged = "mp_region_changed";
inline constexpr std::string_view MpRegionDetectFailed = "mp_region_detect_failed";
inline constexpr std::string_view MpJoinAttempt = "mp_join_attempt";
inline constexpr std::string_view MpSessionJoined = "mp_session_joined";
inline constexpr std::string_view MpSessionJoinFailed = "mp_session_join_failed";
inline constexpr std::string_view MpSessionEnded = "mp_session_ended";
inline constexpr std::string_view MpWrongPassword = "mp_wrong_password";
inline constexpr std::string_view MpSeatDenied = "mp_seat_denied";
inline constexpr std::string_view MpDisconnectPopupShown = "mp_disconnect_popup_shown";
inline constexpr std::string_view RateUsShown = "rate_us_shown";
inline constexpr std::string_view RateUsSubmitted = "rate_us_submitted";

namespace Params {

// AnalyticsService cleans keys with the same routine as event names, so the maximum of 39 holds
// for them too. It leaves out an entry whose text is empty, so a report can lack a key that the
// caller passed.
inline constexpr std::string_view AdPlatform = "ad_platform";
inline constexpr std::string_view AdSource = "ad_source";
inline constexpr std::string_view AdFormat = "ad_format";
inline constexpr std::string_view AdUnitName = "ad_unit_name";
inline constexpr std::string_view Value = "value";
inline constexpr std::string_view Currency = "currency";
inline constexpr std::string_view AdPlacement = "ad_placement";
inline constexpr std::string_view IsFirstSession = "is_first_session";
// Several keys carry their unit, as in milestone_km, air_seconds and ping_ms. A change of unit
// therefore needs a new key, or old and new numbers would mix under one name.
inline constexpr std::string_view MilestoneKm = "milestone_km";
inline constexpr std::string_view RewardGold = "reward_gold";
inline constexpr std::string_view Amount = "amount";
inline constexpr std::string_view GoldIndexId = "gold_index_id";
inline constexpr std::string_view DriftPoints = "drift_points";
inline constexpr std::string_view DriftDuration = "drift_duration";
inline constexpr std::string_view AirSeconds = "air_seconds";
inline constexpr std::string_view GoalType = "goal_type";
inline constexpr std::string_view GoalTarget = "goal_target";
inline constexpr std::string_view LevelType = "level_type";
inline constexpr std::string_view LevelIndex = "level_index";
inline constexpr std::string_view Result = "result";
inline constexpr std::string_view Source = "source";
inline constexpr std::string_view CarId = "car_id";
inline constexpr std::string_view Method = "method";
inline constexpr std::string_view PriceGold = "price_gold";
inline constexpr std::string_view AdsRequired = "ads_required";
inline constexpr std::string_view Context = "context";
inline constexpr std::string_view Stage = "stage";
inline constexpr std::string_view From = "from";
inline constexpr std::string_view Owned = "owned";
inline constexpr std::string_view Aspect = "aspect";
inline constexpr std::string_view ItemId = "item_id";
inline constexpr std::string_view Mode = "mode";
inline constexpr std::string_view Blocked = "blocked";
inline constexpr std::string_view Region = "region";
inline constexpr std::string_view PingMs = "ping_ms";
inline constexpr std::string_view JoinType = "join_type";
inline constexpr std::string_view HasPassword = "has_password";
inline constexpr std::string_view PlayerCount = "player_count";
// This key, end_reason and shutdown_reason are separate columns to a report; a value filed under
// the wrong one compiles and is sent all the same.
inline constexpr std::string_view Reason = "reason";
inline constexpr std::string_view EndReason = "end_reason";
inline constexpr std::string_view ShutdownReason = "shutdown_reason";
inline constexpr std::string_view DurationSeconds = "duration_seconds";
inline constexpr std::string_view Rating = "rating";

} // namespace Params

namespace Values {

// Sent in mixed case as spelt here: the cleaning of values shortens long ones but does not alter
// letters.
inline constexpr std::string_view AdPlatformMediation = "houseMediation";
// ISO 4217 spelling, in capitals.
inline constexpr std::string_view CurrencyUsd = "USD";

inline constexpr std::string_view FormatBanner = "banner";
inline constexpr std::string_view FormatMrec = "mrec";

inline constexpr std::string_view LevelTypeJump = "jump";
inline constexpr std::string_view LevelTypeTimeTrial = "time_trial";

inline constexpr std::string_view ResultWin = "win";
inline constexpr std::string_view ResultFail = "fail";

inline constexpr std::string_view SourceFree = "free";
inline constexpr std::string_view SourceRewarded = "rewarded";

inline constexpr std::string_view MethodGold = "gold";
inline constexpr std::string_view MethodRewardedAds = "rewarded_ads";

// Not interchangeable with the Method pair above. Both send "gold", but rewarded ads are
// "rewarded_ads" there and "rewarded" here, so swapping the constants would change the word in the
// reports.
inline constexpr std::string_view RepairMethodGold = "gold";
inline constexpr std::string_view RepairMethodRewarded = "rewarded";

inline constexpr std::string_view ContextInGameCritical = "in_game_critical";
inline constexpr std::string_view ContextInGameNormal = "in_game_normal";
inline constexpr std::string_view ContextGarageVisual = "garage_visual";

// GarageOpenReasonToken maps its enum to one of these two.
inline constexpr std::string_view FromSessionStart = "session_start";
inline constexpr std::string_view FromPause = "pause";

inline constexpr std::string_view ModeSingleplayer = "singleplayer";
inline constexpr std::string_view ModeMultiplayer = "multiplayer";

// The prefix names the choice in code only. What goes out is the bare "auto" or "manual", which
// gets its meaning from the key and event beside it.
inline constexpr std::string_view RegionSourceAuto = "auto";
inline constexpr std::string_view RegionSourceManual = "manual";

inline constexpr std::string_view JoinTypeQuick = "quick";
inline constexpr std::string_view JoinTypeBrowse = "browse";
inline constexpr std::string_view JoinTypePassword = "password";
inline constexpr std::string_view JoinTypeCreate = "create";

inline constexpr std::string_view MpEndHomeButton = "home_button";
inline constexpr std::string_view MpEndLeft = "left";
inline constexpr std::string_view MpEndSpawnFailed = "spawn_failed";
inline constexpr std::string_view MpEndDisconnected = "disconnected";
inline constexpr std::string_view MpEndKeepAliveExpired = "keep_alive_expired";

inline constexpr std::string_view MpReasonRegionUnavailable = "region_unavailable";
inline constexpr std::string_view MpReasonNoRegions = "no_regions";
inline constexpr std::string_view MpReasonNoUsableRegion = "no_usable_region";
inline constexpr std::string_view MpReasonTimeout = "timeout";
inline constexpr std::string_view MpReasonException = "exception";
inline constexpr std::string_view MpReasonCancelled = "cancelled";
inline constexpr std::string_view MpReasonInvalidRoomConfig = "invalid_room_config";

// SeatDenied is a value and MpSeatDenied an event name; the compiler accepts either in the other's
// place.
inline constexpr std::string_view SeatArbiterUnavailable = "arbiter_unavailable";
inline constexpr std::string_view SeatDenied = "denied";
inline constexpr std::string_view SeatVehicleGone = "vehicle_gone";
inline constexpr std::string_view SeatTaken = "seat_taken";

} // namespace Values

enum class GarageOpenReason { SessionStart, Pause };

// Anything but Pause gives "session_start", so a new enumerator would be reported under that word
// until it gets a branch here.
constexpr std::string_view GarageOpenReasonToken(GarageOpenReason reason) {
    return reason == GarageOpenReason::Pause ? Values::FromPause : Values::FromSessionStart;
}

} // namespace tolvane::AnalyticsEvents
