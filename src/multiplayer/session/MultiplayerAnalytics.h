#pragma once

#include <string_view>

namespace tolvane {

/// The analytics events of online play, one reporter each. Nothing is sent while no analytics service exists.
namespace MultiplayerAnalytics {
void ReportModeSelected(std::string_view mode, bool blockedOffline);
void ReportLobbyConnected(std::string_view region);
void ReportLobbyConnectFailed(std::string_view region, std::string_view reason);
void ReportRegionChanged(std::string_view region, std::string_view source, int pingMs);
void ReportRegionDetectFailed(std::string_view reason);
/// A negative player count is left out.
void ReportJoinAttempt(std::string_view joinType, bool hasPassword, int roomPlayerCount);
void ReportSessionJoined(std::string_view joinType, std::string_view region, int playerCount, bool hasPassword);
void ReportSessionJoinFailed(std::string_view joinType, std::string_view reason);
/// An empty shutdown reason is left out.
void ReportSessionEnded(std::string_view endReason, std::string_view shutdownReason, int durationSeconds,
                        std::string_view region);
void ReportWrongPassword();
void ReportSeatDenied(std::string_view reason);
void ReportDisconnectPopupShown();
} // namespace MultiplayerAnalytics

} // namespace tolvane
