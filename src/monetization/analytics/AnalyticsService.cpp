/*
 * Brings the analytics backend up and then passes events and user properties to it.
 * InitializeAsync awaits the dependency check, and StartCollecting switches collection on, asks
 * for an instance id, sends the cached properties and adds those of the device. Two flags gate the
 * traffic: events pass once the check has returned, while properties wait in a map until the SDK
 * counts as initialised. An event with parameters first refreshes the session time, and a logged
 * event raises OnAnyEventReported, which restarts SessionTimer's idle wait.
 */
#include "monetization/analytics/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/Strings.h"
#include "engine/core/Uuid.h"
#include "foundation/threading/MainThreadDispatcher.h"
#include "monetization/analytics/SessionTimer.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/device/Device.h"
#include "shell/native/GameEnvironment.h"

namespace tolvane {
namespace {

constexpr int MinNameLength = 2;
constexpr int MaxNameLength = 39;
constexpr int MaxValueLength = 99;

AnalyticsBackend& Backend() {
    return Provider<AnalyticsBackend>::Get();
}

// Returns an owned copy, and logs what was kept if anything was cut off. A value of 120 ASCII
// characters leaves 99.
std::string Cut(std::string_view text, int maxLength, std::string_view complaint) {
    const std::string_view kept = strings::Truncate(text, maxLength);
    if (kept.size() < text.size()) {
        Log::Error("{}{}", complaint, kept);
    }
    return std::string(kept);
}

// Replaces before cutting, so the limit applies to the final text: "Gün Sonu" becomes "Gun_Sonu".
// Parameter names come through here too; colons are left for ReportEvent, which replaces them in
// event names.
std::string FixEventName(std::string_view name) {
    constexpr std::pair<std::string_view, std::string_view> Replacements[] = {
        {" ", "_"}, {"ş", "s"}, {"Ş", "S"}, {"ç", "c"}, {"Ç", "C"}, {"ğ", "g"}, {"Ğ", "G"},
        {"ı", "i"}, {"İ", "I"}, {"ö", "o"}, {"Ö", "O"}, {"ü", "u"}, {"Ü", "U"}};
    std::string fixed(name);
    for (const auto& [from, to] : Replacements) {
        fixed = strings::ReplaceAll(fixed, from, to);
    }
    return Cut(fixed, MaxNameLength, "Event name too long: ");
}

std::string FixStringEventParamValue(std::string_view value) {
    return Cut(value, MaxValueLength, "Event param value too long: ");
}

/// Without the entries that have no name or an empty text.
AnalyticsBackend::Parameters FixParameters(const AnalyticsParameters& parameters) {
    AnalyticsBackend::Parameters fixed;
    for (const auto& [name, parameter] : parameters) {
        const std::string* text = std::get_if<std::string>(&parameter.Value());
        // The empty test concerns texts alone; a number passes even when it is zero.
        if (!name.empty() && (!text || !text->empty())) {
            fixed.emplace_back(FixEventName(name), text ? FixStringEventParamValue(*text) : parameter.Value());
        }
    }
    return fixed;
}

// Logs a failing step instead of letting it reach the caller. Exceptions not derived from
// std::exception still get through.
template <class Step>
void Guarded(std::string_view prefix, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Error("{}{}", prefix, error.what());
    }
}

} // namespace

Task<> AnalyticsService::InitializeAsync() {
    try {
        const bool available = co_await Backend().CheckDependenciesAsync();
        // Set whatever the answer, so events are let through from here on; if the check throws
        // instead, they stay blocked.
        _isDependenciesChecked = true;
        if (available) {
            StartCollecting();
            co_return;
        }
    } catch (const std::exception& error) {
        _logger.Log("Initialisation failed: {}", error.what());
    }
    // Reached when the backend is unavailable or a step threw, including one in StartCollecting
    // after it had set this flag to true. Properties set from then on go to the cache.
    _isSdkInitialized = false;
    _isSdkInitializedWithError = true;
}

void AnalyticsService::StartCollecting() {
    Backend().SetCollection({.analytics = true, .crashReports = true, .sessionTimeout = std::chrono::minutes(30)});
    // Must be true before the device properties are set below: SetUserProperty would otherwise put
    // them in the cache, which has just been flushed.
    _isSdkInitialized = true;
    _isSdkInitializedWithError = false;
    // The id may arrive after the service is gone, hence the weak pointer. The inner lambda copies
    // the id because it can run after the callback has returned.
    Backend().RequestInstanceId([weak = weak_from_this()](std::string id) {
        Guarded("[AnalyticsService] The instance id could not be posted: ", [&] {
            MainThreadDispatcher::Enqueue([weak, id] {
                if (const auto self = weak.lock()) {
                    self->ReportSessionInfo(id);
                }
            });
        });
    });
    ProcessCachedUserProperties();
    SetDeviceProperties();
}

void AnalyticsService::ReportSessionInfo(const std::string& instanceId) {
    // One fresh id goes into both the property and the event, so the two match.
    const std::string sessionId = NewUuid();
    SetUserProperty("vuro_id", instanceId);
    SetUserProperty("custom_session_id", sessionId);
    ReportEvent("custom_session_info", {{"custom_session_id", AnalyticsEventParameter::StringParam(sessionId)}});
}

void AnalyticsService::ProcessCachedUserProperties() {
    for (const auto& [name, value] : _userPropertyCache) {
        Backend().SetUserProperty(name, value);
    }
    _userPropertyCache.clear();
}

void AnalyticsService::SetDeviceProperties() {
    const Device& device = Provider<Device>::Get();
    SetUserProperty("memory_size", std::to_string(device.MemoryMegabytes()));
    SetUserProperty("network_conn_type", !device.IsOnline()         ? "no_connection"
                                         : device.IsOnCarrierData() ? "cellular"
                                                                    : "wifi");
    SetUserProperty("test_user", GameEnvironment::CurrentEnvironment == GameEnvironmentType::Development ? "1" : "0");
}

void AnalyticsService::SetUserId(std::string_view userId) {
    if (userId.empty()) {
        return;
    }
    // Separate guards, so that one failure does not stop the other steps; the digit in the log
    // tells which one it was.
    Guarded("[AnalyticsService] SetUserId 0: ", [&] { Backend().SetUserId(userId); });
    Guarded("[AnalyticsService] SetUserId 1: ", [&] { Backend().SetCrashUserId(userId); });
    Guarded("[AnalyticsService] SetUserId 2: ", [&] { SetUserProperty("user_id", userId); });
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (strings::IsBlank(name)) {
        Log::Error("SetUserProperty:: name is null or empty. Event will not send");
        return;
    }
    if (strings::IsBlank(value)) {
        Log::Error("SetUserProperty:: property is null or empty. Event will send still");
    }
    if (!_isSdkInitialized) {
        // The last value per name wins, so a property set twice before the start is sent once.
        _userPropertyCache[std::string(name)] = value;
        return;
    }
    Guarded("SetUserProperty:: ", [&] {
        Backend().SetUserProperty(name, value);
        Backend().SetCrashKey(name, value);
    });
}

void AnalyticsService::ReportEvent(std::string_view eventName) {
    ReportEvent(eventName, {});
}

void AnalyticsService::ReportEvent(std::string_view eventName, AnalyticsParameters paramsToSend) {
    // Counted in UTF-16 units before any cleaning: "a" is dropped without a log line, "ab" goes
    // on.
    if (strings::Utf16Length(eventName) < MinNameLength || !_isDependenciesChecked) {
        return;
    }
    // Colons go after the cut, one character for one, so the length still holds: "shop:open"
    // becomes "shop_open".
    const std::string name = strings::ReplaceAll(FixEventName(eventName), ":", "_");
    const AnalyticsBackend::Parameters parameters = FixParameters(paramsToSend);
    try {
        if (!parameters.empty()) {
            // Comes before LogEvent, so that the backend has been given the current duration when
            // the event arrives.
            SessionTimer::SetSessionTimeProperty(*this);
        }
        Backend().LogEvent(name, parameters);
        OnAnyEventReported();
    } catch (const std::exception& error) {
        if (!parameters.empty()) {
            Log::Error("ReportEvent.ReportEvent0: {}", error.what());
        }
    }
}

void AnalyticsService::ReportErrorEvent(std::string_view eventName, std::string_view errorType,
                                        std::string_view errorMessage, std::string_view exceptionMessage,
                                        std::string_view details) {
    ReportEvent(eventName, ErrorParameters(errorType, errorMessage, exceptionMessage, details));
}

} // namespace tolvane
