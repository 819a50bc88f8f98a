/*
 * Looks the service up anew on each call, so callers hold no pointer to it.
 */
#include "monetization/analytics/IAnalyticsService.h"

#include "foundation/scopes/ServiceLocator.h"

namespace tolvane {

void ReportAnalytics(std::string_view eventName, AnalyticsParameters parameters) {
    if (auto* analytics = ServiceLocator::TryGetService<IAnalyticsService>()) {
        analytics->ReportEvent(eventName, std::move(parameters));
    }
}

} // namespace tolvane
