#pragma once

#include "engine/core/Format.h"

namespace tolvane {

enum class TimeUnit { None, Milliseconds, Seconds, Minutes, Hours, Days };

/// Reads and edits a span unit by unit. Values are rounded to the millisecond, and every part of a span carries its
/// sign. A unit outside the enumeration, or a result beyond a span's range, throws std::out_of_range.
namespace TimeUnitExtensions {

using GetUnitValueDelegate = double (*)(TimeSpan span, TimeUnit timeUnit);
using WithUnitValueDelegate = TimeSpan (*)(TimeSpan span, TimeUnit timeUnit, double value);

std::string_view ToShortString(TimeUnit timeUnit);
/// What follows the unit in days.hh:mm:ss.fff.
std::string_view ToSeparatorString(TimeUnit timeUnit);

/// The unit's own part: 30 minutes of 01:30:45.
double GetUnitValue(TimeSpan span, TimeUnit timeUnit);
TimeSpan WithUnitValue(TimeSpan span, TimeUnit timeUnit, double value);
/// The unit with everything below it: 30.75 minutes of 01:30:45.
double GetLowestUnitValue(TimeSpan span, TimeUnit timeUnit);
TimeSpan WithLowestUnitValue(TimeSpan span, TimeUnit timeUnit, double value);
/// The unit with everything above it: 90 minutes of 01:30:45.
double GetHighestUnitValue(TimeSpan span, TimeUnit timeUnit);
TimeSpan WithHighestUnitValue(TimeSpan span, TimeUnit timeUnit, double value);
/// The whole span: 90.75 minutes of 01:30:45.
double GetSingleUnitValue(TimeSpan span, TimeUnit timeUnit);
TimeSpan FromSingleUnitValue(TimeSpan ignored, TimeUnit timeUnit, double value);
/// Cuts off everything below the unit.
TimeSpan SnapToUnit(TimeSpan span, TimeUnit timeUnit);

} // namespace TimeUnitExtensions
} // namespace tolvane
