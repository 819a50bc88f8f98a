#pragma once

#include "engine/core/Format.h"

/// Moments as the configuration service writes them: ISO 8601.
namespace tolvane::UtcText {

/// The earliest moment that has a text; it stands for "unknown".
inline constexpr DateTime Earliest = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);

/// "2031-05-04T13:02:01.2500000Z"
std::string Write(DateTime moment);
/// Reads a date, then optionally a time with or without seconds and their fraction, then optionally "Z" or an offset.
/// Without one the time is UTC.
std::optional<DateTime> Parse(std::string_view text);

} // namespace tolvane::UtcText
