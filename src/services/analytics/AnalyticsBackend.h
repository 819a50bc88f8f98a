#pragma once

#include "engine/async/Task.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane {

/// Where analytics events and crash-report keys go. Reached through `Provider<AnalyticsBackend>`; any call may throw.
class AnalyticsBackend {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    struct Collection {
        bool analytics = false;
        bool crashReports = false;
        bool uncaughtExceptionsAreFatal = false;
        std::chrono::minutes sessionTimeout{};
    };

    virtual ~AnalyticsBackend() = default;

    /// False when the backend can't work on this device.
    virtual Task<bool> CheckDependenciesAsync() = 0;
    virtual void SetCollection(const Collection& collection) = 0;
    /// `answer` may run on any thread.
    virtual void RequestInstanceId(std::function<void(std::string)> answer) = 0;

    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetCrashUserId(std::string_view id) = 0;
    virtual void SetCrashKey(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
};

} // namespace tolvane
