/*
 * Turns what happens in online play into analytics events, one function per event, each building
 * its named parameters and handing them to the shared reporting call. The functions keep no state
 * and can be called in any order. Values that the caller may not know are left out of the event
 * instead of being sent as a placeholder.
 */
#include "multiplayer/session/MultiplayerAnalytics.h"

#include "monetization/analytics/IAnalyticsService.h"

namespace tolvane::MultiplayerAnalytics {
namespace {

namespace Params = AnalyticsEvents::Params;

// This and the two helpers below fix each value's type where the parameter list is written, so
// that a flag goes out as a bool and not as a number.
AnalyticsEventParameter Text(std::string_view value) {
    return AnalyticsEventParameter::StringParam(value);
}

AnalyticsEventParameter Bool(bool value) {
    return AnalyticsEventParameter::BoolParam(value);
}

AnalyticsEventParameter Int(int value) {
    return AnalyticsEventParameter::IntParam(value);
}

} // namespace

void ReportModeSelected(std::string_view mode, bool blockedOffline) {
    ReportAnalytics(AnalyticsEvents::ModeSelected,
                    {{Params::Mode, Text(mode)}, {Params::Blocked, Bool(blockedOffline)}});
}

void ReportLobbyConnected(std::string_view region) {
    ReportAnalytics(AnalyticsEvents::MpLobbyConnected, {{Params::Region, Text(region)}});
}

void ReportLobbyConnectFailed(std::string_view region, std::string_view reason) {
    ReportAnalytics(AnalyticsEvents::MpLobbyConnectFailed,
                    {{Params::Region, Text(region)}, {Params::Reason, Text(reason)}});
}

// The ping is sent as given; unlike the player counts below, a negative value is not filtered out.
void ReportRegionChanged(std::string_view region, std::string_view source, int pingMs) {
    ReportAnalytics(AnalyticsEvents::MpRegionChanged,
                    {{Params::Region, Text(region)}, {Params::Source, Text(source)}, {Params::PingMs, Int(pingMs)}});
}

void ReportRegionDetectFailed(std::string_view reason) {
    ReportAnalytics(AnalyticsEvents::MpRegionDetectFailed, {{Params::Reason, Text(reason)}});
}

void ReportJoinAttempt(std::string_view joinType, bool hasPassword, int roomPlayerCount) {
    AnalyticsParameters parameters{{Params::JoinType, Text(joinType)}, {Params::HasPassword, Bool(hasPassword)}};
    // A negative count means that it is unknown: -1 leaves the parameter out, while 0 is sent as a
    // real count.
    if (roomPlayerCount >= 0) {
        parameters.push_back({Params::PlayerCount, Int(roomPlayerCount)});
    }
    ReportAnalytics(AnalyticsEvents::MpJoinAttempt, std::move(parameters));
}

void ReportSessionJoined(std::string_view joinType, std::string_view region, int playerCount, bool hasPassword) {
    AnalyticsParameters parameters{
        {Params::JoinType, Text(joinType)}, {Params::Region, Text(region)}, {Params::HasPassword, Bool(hasPassword)}};
    // Same convention as for the join attempt, so the two events can be compared by player count.
    if (playerCount >= 0) {
        parameters.push_back({Params::PlayerCount, Int(playerCount)});
    }
    ReportAnalytics(AnalyticsEvents::MpSessionJoined, std::move(parameters));
}

void ReportSessionJoinFailed(std::string_view joinType, std::string_view reason) {
    ReportAnalytics(AnalyticsEvents::MpSessionJoinFailed,
                    {{Params::JoinType, Text(joinType)}, {Params::Reason, Text(reason)}});
}

void ReportSessionEnded(std::string_view endReason, std::string_view shutdownReason, int durationSeconds,
                        std::string_view region) {
    AnalyticsParameters parameters{{Params::EndReason, Text(endReason)},
                                   {Params::DurationSeconds, Int(durationSeconds)},
                                   {Params::Region, Text(region)}};
    // Only some endings come with a shutdown reason; without one the event lacks the parameter
    // instead of carrying empty text.
    if (!shutdownReason.empty()) {
        parameters.push_back({Params::ShutdownReason, Text(shutdownReason)});
    }
    // The list is moved, so parameters have to be added before this line.
    ReportAnalytics(AnalyticsEvents::MpSessionEnded, std::move(parameters));
}

void ReportWrongPassword() {
    ReportAnalytics(AnalyticsEvents::MpWrongPassword);
}

// The seat controller calls this together with its toast. Its reasons are "arbiter_unavailable",
// "denied", "seat_taken" and "vehicle_gone", and "denied" also covers an arbiter that didn't
// answer in time.
void ReportSeatDenied(std::string_view reason) {
    ReportAnalytics(AnalyticsEvents::MpSeatDenied, {{Params::Reason, Text(reason)}});
}

void ReportDisconnectPopupShown() {
    ReportAnalytics(AnalyticsEvents::MpDisconnectPopupShown);
}

} // namespace tolvane::MultiplayerAnalytics
