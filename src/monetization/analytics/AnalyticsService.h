#pragma once

#include "engine/core/Event.h"
#include "foundation/logging/InfoLogger.h"
#include "monetization/analytics/IAnalyticsService.h"

#include <map>

namespace tolvane {

/// The game's one gateway to the analytics backend. It cleans names and values into what the backend accepts, and
/// keeps user properties until the backend is up. Events before the dependency check are dropped, not queued.
class AnalyticsService final : public IAnalyticsService, public std::enable_shared_from_this<AnalyticsService> {
public:
    /// After every event that reached the backend.
    static inline StaticEvent<> OnAnyEventReported;

    bool IsInitialized() const override { return _isSdkInitialized; }
    bool IsInitializedWithError() const { return _isSdkInitializedWithError; }
    Task<> InitializeAsync() override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    InfoLogger& Logger() override { return _logger; }
    void ReportEvent(std::string_view eventName) override;
    void ReportEvent(std::string_view eventName, AnalyticsParameters paramsToSend) override;
    void ReportErrorEvent(std::string_view eventName, std::string_view errorType, std::string_view errorMessage,
                          std::string_view exceptionMessage, std::string_view details) override;

private:
    void StartCollecting();
    void ReportSessionInfo(const std::string& instanceId);
    void ProcessCachedUserProperties();
    void SetDeviceProperties();

    bool _isSdkInitialized = false;
    bool _isSdkInitializedWithError = false;
    bool _isDependenciesChecked = false;
    std::map<std::string, std::string> _userPropertyCache;
    InfoLogger _logger{"AnalyticsService", "blue"};
};

} // namespace tolvane
