#pragma once

namespace tolvane {

/// The analytics events of gold paid for an action. Each is skipped when there is no analytics service.
namespace ActionRewardAnalytics {

void ReportDrift(int goldAmount, int points, float durationSeconds);
void ReportAirtime(int goldAmount, float airSeconds);
void ReportDestructible(int goldAmount);

} // namespace ActionRewardAnalytics

} // namespace tolvane
