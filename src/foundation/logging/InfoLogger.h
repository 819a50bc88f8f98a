#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>

/// Leaves a log call out of all but development builds together with its arguments, for when those cost something:
///
///     TOLVANE_DEV_ONLY(_logger.Log("Loaded {}", ToJson(config)));
#define TOLVANE_DEV_ONLY(call)                                                                                         \
    do {                                                                                                               \
        if constexpr (::tolvane::InfoLogger::IsDevelopmentBuild) {                                                     \
            call;                                                                                                      \
        }                                                                                                              \
    } while (false)

namespace tolvane {

/// Writes to the log under a coloured name, in development builds (DEV_GAME_ENVIRONMENT) only; elsewhere the four log
/// calls are empty and format nothing. InfoLoggerSettings is applied at the first use, not at construction.
class InfoLogger {
public:
#ifdef DEV_GAME_ENVIRONMENT
    static constexpr bool IsDevelopmentBuild = true;
#else
    static constexpr bool IsDevelopmentBuild = false;
#endif

    /// The colour is a name or "#rrggbb"; white when empty.
    explicit InfoLogger(std::string loggerName, std::string logColor = {});

    bool DebugLogsEnabled = true;
    bool WarningLogsEnabled = true;
    bool ErrorLogsEnabled = true;
    bool ExceptionLogsEnabled = true;

    /// The master switch; it answers in every build. The settings overrule a value that was set before their first use.
    bool EnableLog();
    void SetEnableLog(bool enable) { _enableLog = enable; }

    template <class... Args>
    void Log(fmt::format_string<Args...> format, Args&&... args) {
        TOLVANE_DEV_ONLY(InternalHandleLog(fmt::format(format, std::forward<Args>(args)...), LogLevel::Info));
    }
    template <class... Args>
    void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
        TOLVANE_DEV_ONLY(InternalHandleLog(fmt::format(format, std::forward<Args>(args)...), LogLevel::Warning));
    }
    template <class... Args>
    void LogError(fmt::format_string<Args...> format, Args&&... args) {
        TOLVANE_DEV_ONLY(InternalHandleLog(fmt::format(format, std::forward<Args>(args)...), LogLevel::Error));
    }
    /// With `isErrorFormat`, as an error under this logger's name.
    void LogException(const std::exception& exception, bool isErrorFormat = false) {
        TOLVANE_DEV_ONLY(InternalHandleLog("An exception was caught.", LogLevel::Exception, &exception, isErrorFormat));
    }

    /// What the four calls do in a development build.
    void InternalHandleLog(std::string_view message, LogLevel logType = LogLevel::Info,
                           const std::exception* exception = nullptr, bool isErrorFormat = false);

private:
    void ApplySettings();
    bool Admits(LogLevel level) const;

    std::string _loggerName;
    std::string _logColor;
    bool _enableLog = true;
    bool _loggerSettingsChecked = false;
};

} // namespace tolvane
