#pragma once

#include <string>

namespace tolvane {

enum class TimeFormat { Seconds, MinutesAndSeconds, Hours };

namespace TolvaneHelpers {

/// "1.50", "01:30" or "01:02:05". The two clock forms round to whole seconds first, and put one sign in front.
std::string FormatTime(float timeInSeconds, TimeFormat format);

} // namespace TolvaneHelpers
} // namespace tolvane
