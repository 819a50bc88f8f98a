#pragma once

#include "engine/core/Format.h"

/// Dates as text and as Unix time. Nothing here converts between time zones.
namespace tolvane::DateAndTimeExtensions {

/// Reads "dd.MM.yyyy HH:mm:ss". Throws std::invalid_argument for anything else.
DateTime ConvertStringToDateTime(std::string_view value);
/// "dd.MM.yyyy HH:mm:ss"
std::string ConvertDateTimeToString(DateTime value);
/// "yyyy-MM-dd HH:mm:ss"
std::string ConvertDateTimeToStringForSQL(DateTime value);

/// Whole seconds, in 64 bits so that dates after 2038 survive.
std::int64_t ConvertDateTimeToTimestamp(DateTime value);
std::int64_t ConvertDateTimeToTimestampMS(DateTime value);
/// Both throw std::out_of_range outside the years 1 to 9999.
DateTime ConvertTimestampToDateTime(std::int64_t value);
DateTime ConvertTimestampToDateTimeMS(std::int64_t value);

} // namespace tolvane::DateAndTimeExtensions
