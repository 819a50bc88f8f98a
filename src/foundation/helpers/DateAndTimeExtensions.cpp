#include "foundation/helpers/DateAndTimeExtensions.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tolvane::DateAndTimeExtensions {
namespace {

namespace chrono = std::chrono;

constexpr std::string_view DayFirst = "dd.MM.yyyy HH:mm:ss";

template <class Duration>
DateTime AfterEpoch(Duration elapsed) {
    const chrono::sys_time<Duration> time(elapsed);
    if (time < chrono::sys_days(chrono::year(1) / 1 / 1) || time >= chrono::sys_days(chrono::year(10000) / 1 / 1)) {
        throw std::out_of_range(fmt::format("Timestamp {} lies outside the calendar", elapsed.count()));
    }
    return time;
}

} // namespace

DateTime ConvertStringToDateTime(std::string_view value) {
    if (const auto time = Format::ParseDate(value, DayFirst)) {
        return *time;
    }
    throw std::invalid_argument(fmt::format("'{}' is not a date in the form {}", value, DayFirst));
}

std::string ConvertDateTimeToString(DateTime value) {
    return Format::Date(value, DayFirst);
}

std::string ConvertDateTimeToStringForSQL(DateTime value) {
    return Format::Date(value, "yyyy-MM-dd HH:mm:ss");
}

std::int64_t ConvertDateTimeToTimestamp(DateTime value) {
    return chrono::duration_cast<chrono::seconds>(value.time_since_epoch()).count();
}

std::int64_t ConvertDateTimeToTimestampMS(DateTime value) {
    return chrono::duration_cast<chrono::milliseconds>(value.time_since_epoch()).count();
}

DateTime ConvertTimestampToDateTime(std::int64_t value) {
    return AfterEpoch(chrono::seconds(value));
}

DateTime ConvertTimestampToDateTimeMS(std::int64_t value) {
    return AfterEpoch(chrono::milliseconds(value));
}

} // namespace tolvane::DateAndTimeExtensions
