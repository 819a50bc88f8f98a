/*
 * Turns the end of a micro goal into an analytics event that carries the goal's type name and
 * target value, plus the gold when it was completed.
 */
#include "gameplay/goals/MicroGoalAnalytics.h"

#include "gameplay/goals/MicroGoalDefinition.h"
#include "monetization/analytics/IAnalyticsService.h"

namespace tolvane::MicroGoalAnalytics {

// The amount comes from `gold`, not from the definition, so the caller decides which sum is
// reported.
void ReportCompleted(const MicroGoalDefinition* goal, int gold) {
    if (!goal) {
        return;
    }
    ReportAnalytics("micro_goal_completed",
                    {{"goal_type", AnalyticsEventParameter::StringParam(EnumName(goal->goalType))},
                     {"goal_target", AnalyticsEventParameter::DoubleParam(goal->targetValue)},
                     {"amount", AnalyticsEventParameter::LongParam(gold)}});
}

// Uses the same two goal keys as the completed event, so both can be grouped by goal.
void ReportExpired(const MicroGoalDefinition* goal) {
    if (!goal) {
        return;
    }
    ReportAnalytics("micro_goal_expired",
                    {{"goal_type", AnalyticsEventParameter::StringParam(EnumName(goal->goalType))},
                     {"goal_target", AnalyticsEventParameter::DoubleParam(goal->targetValue)}});
}

} // namespace tolvane::MicroGoalAnalytics
