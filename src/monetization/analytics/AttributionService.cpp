/*
 * Passes the user id and events on to the attribution backend. Empty ids and event names are
 * dropped, and standard exceptions from the backend are caught here, so that a failed report does
 * not disturb the caller.
 */
#include "monetization/analytics/AttributionService.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "services/analytics/AttributionBackend.h"

namespace tolvane {

void AttributionService::SetUserId(std::string_view userId) {
    try {
        if (!userId.empty()) {
            Provider<AttributionBackend>::Get().SetCustomerUserId(userId);
        }
    } catch (const std::exception& error) {
        Log::Error("[AttributionService] SetUserId: {}", error.what());
    }
}

void AttributionService::ReportEvent(std::string_view eventName) {
    ReportEvent(eventName, {});
}

void AttributionService::ReportEvent(std::string_view eventName, AnalyticsParameters paramsToSend) {
    if (eventName.empty()) {
        return;
    }
    AttributionBackend::Values values;
    for (const auto& [name, parameter] : paramsToSend) {
        // This backend takes texts only, so a Long of 3 goes out as "3". Names are passed as
        // given, without the cleaning and cutting that AnalyticsService does.
        values.emplace_back(name, parameter.ConvertToString());
    }
    try {
        Provider<AttributionBackend>::Get().SendEvent(eventName, values);
    } catch (const std::exception& error) {
        // An event without parameters fails without a log line.
        if (!values.empty()) {
            Log::Error("[AttributionService] ReportEvent: {}", error.what());
        }
    }
}

void AttributionService::ReportErrorEvent(std::string_view, std::string_view errorType, std::string_view errorMessage,
                                          std::string_view exceptionMessage, std::string_view details) {
    ReportEvent("custom_error", ErrorParameters(errorType, errorMessage, exceptionMessage, details));
}

} // namespace tolvane
