#include "foundation/helpers/TimeFormat.h"

#include "engine/core/Format.h"
#include "engine/math/Math.h"

#include <fmt/format.h>

namespace tolvane {

std::string TolvaneHelpers::FormatTime(float timeInSeconds, TimeFormat format) {
    const int seconds = math::TruncateToInt(std::round(std::abs(timeInSeconds)));
    const char* const sign = timeInSeconds < 0.0f && seconds > 0 ? "-" : "";
    switch (format) {
    case TimeFormat::Seconds:
        return Format::Fixed(timeInSeconds, 2);
    case TimeFormat::MinutesAndSeconds:
        return fmt::format("{}{:02}:{:02}", sign, seconds / 60, seconds % 60);
    case TimeFormat::Hours:
        return fmt::format("{}{:02}:{:02}:{:02}", sign, seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return Format::Number(timeInSeconds);
}

} // namespace tolvane
