#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <vector>

namespace tolvane {

/// Collects the log instead of printing it. Set TOLVANE_TEST_LOG=1 to see it as well.
class LogCapture {
public:
    LogCapture();

    /// How many lines of any level contain the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    /// Errors and exceptions.
    std::vector<std::string> Errors() const { return LinesFrom(LogLevel::Error); }
    /// Exceptions that nobody handled.
    std::vector<std::string> Exceptions() const { return LinesFrom(LogLevel::Exception); }
    void Clear();

private:
    std::vector<std::string> LinesFrom(LogLevel lowest) const;

    mutable std::mutex _lock;
    std::vector<std::pair<LogLevel, std::string>> _lines;
    Log::Observer _observer;
};

} // namespace tolvane
