/*
 * Keeps the log's lines in memory for tests to search. The observer appends under the lock, and
 * searches work on a copy made under the same lock, so lines may arrive meanwhile.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <cstdlib>

namespace tolvane {

// The observer uses the lines and their lock, so it is declared after both and goes before them.
LogCapture::LogCapture()
    : _observer([this](LogLevel level, std::string_view line) {
          const std::scoped_lock guard(_lock);
          _lines.emplace_back(level, line);
      }) {
    Log::SetPrinting(std::getenv("TOLVANE_TEST_LOG") ? Log::Printing::Always : Log::Printing::Never);
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(
        LinesFrom(LogLevel::Info), [text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
    const std::scoped_lock guard(_lock);
    _lines.clear();
}

std::vector<std::string> LogCapture::LinesFrom(LogLevel lowest) const {
    const std::scoped_lock guard(_lock);
    std::vector<std::string> lines;
    for (const auto& [level, line] : _lines) {
        if (level >= lowest) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace tolvane
