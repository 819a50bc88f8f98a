/*
 * Splits and rebuilds spans with one table that gives each unit's length and that of the next
 * larger unit. The remainder by the next length removes what lies above a unit, and the remainder
 * by its own length isolates what lies below. Setters make the new amount in FromSingleUnitValue,
 * which rounds it and checks its range, and join it to the kept part through Sum.
 */
#include "foundation/data/TimeUnit.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace tolvane::TimeUnitExtensions {
namespace {

using namespace std::chrono_literals;

struct Unit {
    std::string_view shortText;
    std::string_view separator;
    TimeSpan length;
    TimeSpan nextLength;
};

// The rows must stay in the order of TimeUnit, whose value is the index. A negative value turns
// into a huge index and is refused too. None has length zero, so callers must not divide by it.
const Unit& Describe(TimeUnit timeUnit) {
    static constexpr std::array<Unit, 6> Units = {{{"", "", {}, {}},
                                                   {"ms", "", 1ms, 1s},
                                                   {"s", ".", 1s, 1min},
                                                   {"m", ":", 1min, 1h},
                                                   {"h", ":", 1h, 24h},
                                                   {"D", ".", 24h, TimeSpan::max()}}};
    const auto index = static_cast<std::size_t>(timeUnit);
    if (index >= Units.size()) {
        throw std::out_of_range("timeUnit");
    }
    return Units[index];
}

TimeSpan WholeMilliseconds(TimeSpan span) {
    return span - span % 1ms;
}

TimeSpan Sum(TimeSpan a, TimeSpan b) {
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(a.count(), b.count(), &ticks)) {
        throw std::out_of_range("value");
    }
    return TimeSpan(ticks);
}

} // namespace

std::string_view ToShortString(TimeUnit timeUnit) {
    return Describe(timeUnit).shortText;
}

std::string_view ToSeparatorString(TimeUnit timeUnit) {
    return Describe(timeUnit).separator;
}

double GetUnitValue(TimeSpan span, TimeUnit timeUnit) {
    const Unit& unit = Describe(timeUnit);
    return timeUnit == TimeUnit::None ? 0.0 : static_cast<double>(span % unit.nextLength / unit.length);
}

// Adds the difference, so an amount too large for the unit carries upwards: 75 minutes set on
// 01:30:45 add 45 and give 02:15:45.
TimeSpan WithUnitValue(TimeSpan span, TimeUnit timeUnit, double value) {
    return Sum(span, FromSingleUnitValue({}, timeUnit, value - GetUnitValue(span, timeUnit)));
}

double GetLowestUnitValue(TimeSpan span, TimeUnit timeUnit) {
    if (timeUnit == TimeUnit::None || timeUnit == TimeUnit::Days) {
        return GetSingleUnitValue(span, timeUnit);
    }
    return GetSingleUnitValue(WholeMilliseconds(span % Describe(timeUnit).nextLength), timeUnit);
}

TimeSpan WithLowestUnitValue(TimeSpan span, TimeUnit timeUnit, double value) {
    if (timeUnit == TimeUnit::None) {
        return span;
    }
    // With minutes of 01:30:45 set to 10.5, 01:00:00 stays and 00:10:30 is added, giving 01:10:30.
    const TimeSpan above = span - span % Describe(timeUnit).nextLength;
    return Sum(above,
               FromSingleUnitValue({}, timeUnit, timeUnit == TimeUnit::Milliseconds ? std::trunc(value) : value));
}

double GetHighestUnitValue(TimeSpan span, TimeUnit timeUnit) {
    return GetSingleUnitValue(SnapToUnit(span, timeUnit), timeUnit);
}

TimeSpan WithHighestUnitValue(TimeSpan span, TimeUnit timeUnit, double value) {
    if (timeUnit == TimeUnit::None) {
        return span;
    }
    // Keeps what lies below the unit: 10 minutes set on 01:30:45 give 00:10:45.
    return Sum(WholeMilliseconds(span % Describe(timeUnit).length), FromSingleUnitValue({}, timeUnit, value));
}

double GetSingleUnitValue(TimeSpan span, TimeUnit timeUnit) {
    const auto length = static_cast<double>(Describe(timeUnit).length.count());
    return timeUnit == TimeUnit::None ? 0.0 : static_cast<double>(span.count()) / length;
}

TimeSpan FromSingleUnitValue(TimeSpan, TimeUnit timeUnit, double value) {
    const double milliseconds = std::round(value * static_cast<double>(Describe(timeUnit).length / 1ms));
    // Negated so that NaN, for which the comparison is false, throws as well.
    if (!(std::abs(milliseconds) <= static_cast<double>(TimeSpan::max() / 1ms))) {
        throw std::out_of_range("value");
    }
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

TimeSpan SnapToUnit(TimeSpan span, TimeUnit timeUnit) {
    const TimeSpan length = Describe(timeUnit).length;
    // None would divide by zero here, and milliseconds keep their finer ticks. Remainders carry
    // the sign, so -90 s snaps to -1 min.
    return length <= 1ms ? span : span - span % length;
}

} // namespace tolvane::TimeUnitExtensions
