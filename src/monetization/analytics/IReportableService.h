/*
 * Defines what services that take events have in common, and builds the parameter list that their
 * error reports share.
 */
#pragma once

#include "foundation/scopes/IService.h"
#include "monetization/analytics/AnalyticsEventParameter.h"

namespace tolvane {

// Used only as a reference below, so a declaration is enough here.
class InfoLogger;

/// A service that takes events. None of its operations throws.
class IReportableService : public IService {
public:
    virtual InfoLogger& Logger() = 0;
    virtual void ReportEvent(std::string_view eventName) = 0;
    virtual void ReportEvent(std::string_view eventName, AnalyticsParameters paramsToSend) = 0;
    virtual void ReportErrorEvent(std::string_view eventName, std::string_view errorType, std::string_view errorMessage,
                                  std::string_view exceptionMessage, std::string_view details) = 0;

protected:
    // One shared list keeps the four keys and their order alike in each service. Empty texts are
    // included here; AnalyticsService leaves them out when it sends, AttributionService does not.
    static AnalyticsParameters ErrorParameters(std::string_view errorType, std::string_view errorMessage,
                                               std::string_view exceptionMessage, std::string_view details) {
        const auto text = AnalyticsEventParameter::StringParam;
        return {{"error_type", text(errorType)},
                {"error_message", text(errorMessage)},
                {"exception_message", text(exceptionMessage)},
                {"details", text(details)}};
    }
};

} // namespace tolvane
