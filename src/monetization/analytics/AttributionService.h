#pragma once

#include "foundation/logging/InfoLogger.h"
#include "monetization/analytics/IReportableService.h"

namespace tolvane {

class IMMPService : public IReportableService {
public:
    virtual void SetUserId(std::string_view userId) = 0;
};

/// The attribution backend's user id and in-app events, as a service of the root scope.
class AttributionService final : public IMMPService {
public:
    void SetUserId(std::string_view userId) override;

    InfoLogger& Logger() override { return _logger; }
    void ReportEvent(std::string_view eventName) override;
    void ReportEvent(std::string_view eventName, AnalyticsParameters paramsToSend) override;
    /// Always sends "custom_error", whatever the name.
    void ReportErrorEvent(std::string_view eventName, std::string_view errorType, std::string_view errorMessage,
                          std::string_view exceptionMessage, std::string_view details) override;

private:
    InfoLogger _logger{"AttributionService", "blue"};
};

} // namespace tolvane
