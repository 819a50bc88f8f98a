#pragma once

#include "engine/async/Task.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "monetization/analytics/IReportableService.h"

namespace tolvane {

class IAnalyticsService : public IReportableService {
public:
    virtual bool IsInitialized() const = 0;
    /// Ends when initialisation has succeeded or failed; it never fails itself.
    virtual Task<> InitializeAsync() = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

/// Reports through the analytics service, and does nothing when there is none. How the game sends its events:
///
///     ReportAnalytics(AnalyticsEvents::NitroUsed, {{Params::Source, AnalyticsEventParameter::StringParam(source)}});
void ReportAnalytics(std::string_view eventName, AnalyticsParameters parameters = {});

} // namespace tolvane
