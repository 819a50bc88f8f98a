/*
 * Builds one analytics event per call, carrying the gold amount and, for drifts and jumps, what
 * was measured to earn it.
 */
#include "gameplay/rewards/ActionRewardAnalytics.h"

#include "monetization/analytics/IAnalyticsService.h"

namespace tolvane::ActionRewardAnalytics {

namespace Events = AnalyticsEvents;
using Parameter = AnalyticsEventParameter;

// Gold and points go out as whole numbers and durations as doubles, so 1.5 s keeps its fraction.
void ReportDrift(int goldAmount, int points, float durationSeconds) {
    ReportAnalytics(Events::DriftRewardEarned,
                    {{Events::Params::Amount, Parameter::LongParam(goldAmount)},
                     {Events::Params::DriftPoints, Parameter::LongParam(points)},
                     {Events::Params::DriftDuration, Parameter::DoubleParam(durationSeconds)}});
}

void ReportAirtime(int goldAmount, float airSeconds) {
    ReportAnalytics(Events::AirtimeRewardEarned, {{Events::Params::Amount, Parameter::LongParam(goldAmount)},
                                                  {Events::Params::AirSeconds, Parameter::DoubleParam(airSeconds)}});
}

// `DestructibleLevelProp` calls this only after paying, so knock-downs beyond the chain's paid
// limit send no event.
void ReportDestructible(int goldAmount) {
    ReportAnalytics(Events::DestructibleRewardEarned, {{Events::Params::Amount, Parameter::LongParam(goldAmount)}});
}

} // namespace tolvane::ActionRewardAnalytics
