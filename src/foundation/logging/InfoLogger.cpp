/*
 * Turns a message into a coloured, named log line, once the master switch and the flag of its
 * level let it through. InternalHandleLog asks EnableLog first, and that call loads the settings
 * the first time, so Admits already sees the flags they set. Whatever passes goes on to Log, with
 * exceptions taking a path of their own.
 */
#include "foundation/logging/InfoLogger.h"

#include "foundation/helpers/OtherExtensions.h"
#include "foundation/logging/InfoLoggerSettings.h"

namespace tolvane {

InfoLogger::InfoLogger(std::string loggerName, std::string logColor)
    : _loggerName(std::move(loggerName)), _logColor(logColor.empty() ? "white" : std::move(logColor)) {}

bool InfoLogger::EnableLog() {
    // The flag is raised before the settings are read, so they are tried just once, even when they
    // hold nothing for this name.
    if (!std::exchange(_loggerSettingsChecked, true)) {
        ApplySettings();
    }
    return _enableLog;
}

void InfoLogger::InternalHandleLog(std::string_view message, LogLevel logType, const std::exception* exception,
                                   bool isErrorFormat) {
    if (!EnableLog() || !Admits(logType)) {
        return;
    }
    const std::string line = fmt::format("<color={}>[{}]</color> {}", _logColor, _loggerName, message);
    if (logType != LogLevel::Exception) {
        Log::Write(logType, line);
    } else if (isErrorFormat) {
        // A C++ exception carries no stack trace.
        Log::Error("{} \nException: {}\nStackTrace: ", line, exception ? exception->what() : "");
    } else if (exception) {
        // This path leaves `line` unused, so the logger's name is not added here. Without an
        // exception object nothing is written.
        Log::Write(LogLevel::Exception, OtherExtensions::ParseException(*exception));
    }
}

void InfoLogger::ApplySettings() {
    const auto settings = _loggerName.empty() ? nullptr : InfoLoggerSettings::Instance();
    if (const auto* definition = settings ? settings->FindLoggerDefinition(_loggerName) : nullptr) {
        _enableLog = definition->isEnabled;
        DebugLogsEnabled = definition->debugLogsEnabled;
        WarningLogsEnabled = definition->warningsLogsEnabled;
        ErrorLogsEnabled = definition->errorLogsEnabled;
        ExceptionLogsEnabled = definition->exceptionLogsEnabled;
    }
}

bool InfoLogger::Admits(LogLevel level) const {
    switch (level) {
    case LogLevel::Info:
        return DebugLogsEnabled;
    case LogLevel::Warning:
        return WarningLogsEnabled;
    case LogLevel::Error:
        return ErrorLogsEnabled;
    case LogLevel::Exception:
        return ExceptionLogsEnabled;
    }
    return true;
}

} // namespace tolvane
