#pragma once

namespace tolvane {

struct MicroGoalDefinition;

/// The analytics events of micro goals. Each is skipped without a goal or an analytics service.
namespace MicroGoalAnalytics {

void ReportCompleted(const MicroGoalDefinition* goal, int gold);
void ReportExpired(const MicroGoalDefinition* goal);

} // namespace MicroGoalAnalytics

} // namespace tolvane
