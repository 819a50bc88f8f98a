/*
 * Writes and reads numbers, dates and time spans without asking the locale. A number first becomes
 * a Decimal, which holds its significant digits and the place of the point; Write then rounds it
 * and sets it out by a Layout, which Number derives from a pattern and the other number functions
 * fill in themselves. Date and ParseDate walk a pattern run by run and share one order of fields.
 * The parsers take characters off the front of a view and succeed only when nothing is left over.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tolvane::Format {
namespace {

namespace chrono = std::chrono;

constexpr int FractionDigits = 7;

// minWhole pads with zeros in front and minDecimals with zeros behind, while digits past
// maxDecimals are rounded away. With a minWhole of 0, as "#.0" gives, 0.5 is written as ".5".
struct Layout {
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// to_chars without a precision gives the shortest digits that read back as the same T. That is why
// float has its own instance: widened to double first, 0.1f would bring along digits that nobody
// wrote.
template <std::floating_point T>
void ReadDigits(T value, Decimal& number) {
    number.negative = value < 0;
    if (!std::isfinite(value)) {
        number.kind = std::isnan(value) ? Decimal::Kind::NotANumber : Decimal::Kind::Infinite;
        return;
    }
    // Zero stays without digits, with count and point at 0. A negative zero does not compare below
    // 0, so it carries no sign either.
    if (value == 0) {
        return;
    }
    char text[32];
    char* const end = std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific).ptr;
    char* const exponent = std::find(text, end, 'e');
    number.count = static_cast<int>(std::copy_if(text, exponent, number.digits, IsDigit) - number.digits);
    // from_chars accepts a minus but no plus, so a plus is stepped over. Scientific form has one
    // digit before its point, hence the increment below: 1234.5 is 1.2345e+03 and gets point 4.
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, number.point);
    ++number.point;
}

// Works on the decimal digits, so the first dropped digit alone decides. 2.675 to two decimals has
// digits 2675 and point 1: kept is 3, the digit there is 5, and 267 becomes 268.
void Round(Decimal& number, int decimals) {
    const int kept = number.point + decimals;
    if (kept < number.count) {
        // A negative kept means that at least one zero stands between the last kept place and the
        // first digit, so the value is below half and goes down: 0.04 to no decimals has kept -1.
        const bool up = kept >= 0 && number.digits[kept] >= '5';
        number.count = std::max(kept, 0);
        if (up) {
            // Nines carry to the left and would become zeros, which need not be stored. If none is
            // left, a new leading digit moves the point: 9.96 to one decimal loses both nines and
            // becomes digit 1 with point 2, which is 10.0.
            while (number.count > 0 && number.digits[number.count - 1] == '9') {
                --number.count;
            }
            if (number.count == 0) {
                number.digits[number.count++] = '0';
                ++number.point;
            }
            ++number.digits[number.count - 1];
        }
    }
    // Write takes count - point for the decimals in use, so zeros at the end must go, those of
    // whole numbers too: 1200 is kept as 12 with point 4.
    while (number.count > 0 && number.digits[number.count - 1] == '0') {
        --number.count;
    }
    // No digits left means zero. Clearing the sign here makes -0.004 come out as "0.00" at two
    // decimals.
    if (number.count == 0) {
        number.negative = false;
        number.point = 0;
    }
}

std::string Write(Decimal number, const Layout& layout) {
    if (number.kind != Decimal::Kind::Finite) {
        return number.kind == Decimal::Kind::NotANumber ? "NaN" : (number.negative ? "-Infinity" : "Infinity");
    }
    // The lower bound keeps a negative number of decimals from rounding whole digits away.
    Round(number, std::max(layout.maxDecimals, 0));
    // Places outside the stored digits read as zero. This fills up 1200 from the digits 12, and
    // 0.05 from the digit 5 with point -1.
    const auto digit = [&](int index) { return index >= 0 && index < number.count ? number.digits[index] : '0'; };

    std::string text = number.negative ? "-" : "";
    for (int left = std::max(number.point, layout.minWhole); left > 0; --left) {
        text += digit(number.point - left);
        // left still counts the digit just written, so a comma follows when the digits after it
        // make full groups of three: in 1234 that is at left 4.
        if (layout.grouped && left > 1 && left % 3 == 1) {
            text += ',';
        }
    }
    const int decimals = std::max(number.count - number.point, layout.minDecimals);
    if (decimals > 0) {
        text += '.';
    }
    for (int i = 0; i < decimals; ++i) {
        text += digit(number.point + i);
    }
    return text;
}

std::optional<Layout> LetterLayout(std::string_view pattern) {
    const std::string_view digits = pattern.substr(1);
    if (digits.size() > 2 || !std::ranges::all_of(digits, IsDigit)) {
        return std::nullopt;
    }
    const bool whole = pattern[0] == 'D' || pattern[0] == 'd';
    // With no digits after the letter, from_chars fails and leaves this default alone, so "F"
    // means "F2" and "D" means "D1".
    int count = whole ? 1 : 2;
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (whole) {
        return Layout{.minWhole = std::max(count, 1)};
    }
    return Layout{.minDecimals = count, .maxDecimals = count, .grouped = pattern[0] == 'N' || pattern[0] == 'n'};
}

std::optional<Layout> LayoutOf(std::string_view pattern) {
    if (pattern.find_first_of("NnFfDd") == 0) {
        return LetterLayout(pattern);
    }
    if (pattern.empty() || pattern.find_first_not_of("0#,.") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view whole = pattern.substr(0, pattern.find('.'));
    // Without a point, whole is the entire pattern, and substr would throw for a start beyond the
    // end; the minimum gives empty decimals instead. "#,##0.0#" yields minWhole 1, one to two
    // decimals, and grouping.
    const std::string_view decimals = pattern.substr(std::min(whole.size() + 1, pattern.size()));
    return Layout{.minWhole = static_cast<int>(std::ranges::count(whole, '0')),
                  .minDecimals = static_cast<int>(std::ranges::count(decimals, '0')),
                  .maxDecimals = static_cast<int>(decimals.size()),
                  .grouped = whole.find(',') != std::string_view::npos};
}

/// The letters of a date's fields, in the order of DateFields.
constexpr std::string_view FieldLetters = "yMdHmsf";
using DateFields = std::array<int, FieldLetters.size()>;

/// Takes the first run of equal characters off the pattern.
std::string_view TakeRun(std::string_view& pattern) {
    // Looks at the first character, so the pattern must not be empty; both callers loop until it
    // is.
    const std::string_view run = pattern.substr(0, pattern.find_first_not_of(pattern[0]));
    pattern.remove_prefix(run.size());
    return run;
}

// The worth in ticks of the last digit of a fraction that long: 10,000 for three digits, 1 for
// seven. Date divides by it and the parsers multiply.
int TicksPerDigit(std::size_t fractionDigits) {
    int ticks = 1;
    for (std::size_t i = fractionDigits; i < FractionDigits; ++i) {
        ticks *= 10;
    }
    return ticks;
}

bool Take(std::string_view& text, char expected) {
    const bool found = text.starts_with(expected);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

std::optional<int> TakeDigits(std::string_view& text, std::size_t atLeast, std::size_t atMost) {
    int value = 0;
    std::size_t count = 0;
    // Nine digits at most, whatever the caller allows, keep value within an int. Digits are taken
    // off the text even when there are too few.
    for (; count < std::min({atMost, text.size(), std::size_t{9}}) && IsDigit(text[count]); ++count) {
        value = value * 10 + (text[count] - '0');
    }
    text.remove_prefix(count);
    return count >= atLeast ? std::optional(value) : std::nullopt;
}

/// hh:mm[:ss[.fffffff]]
std::optional<TimeSpan> ParseTimeOfDay(std::string_view text) {
    const auto hours = TakeDigits(text, 1, 2);
    const auto minutes = Take(text, ':') ? TakeDigits(text, 1, 2) : std::nullopt;
    std::optional<int> seconds = 0;
    std::optional<int> fraction = 0;
    std::size_t fractionDigits = 0;
    if (Take(text, ':')) {
        seconds = TakeDigits(text, 1, 2);
        if (Take(text, '.')) {
            // The fraction must be the rest of the text, so its length is the number of digits; an
            // eighth digit or a stray character is left over and fails the test below. In ".5" the
            // 5 counts 1,000,000 ticks, half a second in all.
            fractionDigits = text.size();
            fraction = TakeDigits(text, 1, FractionDigits);
        }
    }
    if (!text.empty() || !hours || !minutes || !seconds || !fraction || *hours > 23 || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    return chrono::hours(*hours) + chrono::minutes(*minutes) + chrono::seconds(*seconds) +
           TimeSpan(*fraction * TicksPerDigit(fractionDigits));
}

} // namespace

Decimal::Decimal(std::int64_t value) : negative(value < 0) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude no int64
    // can hold. Its 19 digits fit into the array.
    count = point = static_cast<int>(std::to_chars(digits, std::end(digits), negative ? 0 - bits : bits).ptr - digits);
}

Decimal::Decimal(float value) {
    ReadDigits(value, *this);
}

Decimal::Decimal(double value) {
    ReadDigits(value, *this);
}

std::string Grouped(Decimal value, int decimals) {
    return Write(value, {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true});
}

std::string Fixed(Decimal value, int decimals) {
    return Write(value, {.minDecimals = decimals, .maxDecimals = decimals});
}

std::string Trimmed(Decimal value, int maxDecimals) {
    return Write(value, {.maxDecimals = maxDecimals});
}

std::string Padded(Decimal value, int digits) {
    return Write(value, {.minWhole = digits});
}

std::string Number(Decimal value, std::string_view pattern) {
    // Falling back to count - point decimals keeps the digits as they are, without rounding.
    return Write(value, LayoutOf(pattern).value_or(Layout{.maxDecimals = value.count - value.point}));
}

std::string Date(DateTime time, std::string_view pattern) {
    // floor goes to the earlier midnight even before 1970, so the time of day is not negative. A
    // cast would round towards 1970.
    const auto midnight = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(time - midnight);
    const DateFields fields = {static_cast<int>(date.year()),
                               static_cast<int>(static_cast<unsigned>(date.month())),
                               static_cast<int>(static_cast<unsigned>(date.day())),
                               static_cast<int>(clock.hours().count()),
                               static_cast<int>(clock.minutes().count()),
                               static_cast<int>(clock.seconds().count()),
                               static_cast<int>(clock.subseconds().count())};
    std::string text;
    while (!pattern.empty()) {
        const std::string_view run = TakeRun(pattern);
        const std::size_t field = FieldLetters.find(run[0]);
        if (field == std::string_view::npos) {
            text += run;
        } else {
            // The division cuts a fraction off and does not round it, so .9999999 under "fff" is
            // 999 and the seconds need no carry. The run's length is a least width: "yy" still
            // writes 2024 in full.
            text +=
                Padded(fields[field] / (run[0] == 'f' ? TicksPerDigit(run.size()) : 1), static_cast<int>(run.size()));
        }
    }
    return text;
}

std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern) {
    // Fields that the pattern leaves out keep these values, so "HH:mm" gives a time on the first
    // day of year 1.
    DateFields fields = {1, 1, 1, 0, 0, 0, 0};
    while (!pattern.empty()) {
        const std::string_view run = TakeRun(pattern);
        const std::size_t field = FieldLetters.find(run[0]);
        if (field == std::string_view::npos) {
            if (!text.starts_with(run)) {
                return std::nullopt;
            }
            text.remove_prefix(run.size());
        } else if (const auto value = TakeDigits(text, run.size(), run.size())) {
            fields[field] = *value * (run[0] == 'f' ? TicksPerDigit(run.size()) : 1);
        } else {
            return std::nullopt;
        }
    }
    const auto [year, month, day, hour, minute, second, ticks] = fields;
    const chrono::year_month_day date = chrono::year(year) / month / day;
    // ok() knows the length of the months, so 30 February and 29 February of a common year are
    // refused.
    if (!text.empty() || !date.ok() || year < 1 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return chrono::sys_days(date) + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second) +
           TimeSpan(ticks);
}

std::string Span(TimeSpan span) {
    // The cast cuts towards zero, so the rest has the span's sign, and hh_mm_ss gives its parts as
    // magnitudes. Minus 25.5 hours becomes -1 day and 01:30:00, written "-1.01:30:00" with the
    // sign once in front.
    const auto days = chrono::duration_cast<chrono::days>(span);
    const chrono::hh_mm_ss clock(span - days);
    std::string text = span < TimeSpan::zero() ? "-" : "";
    if (days.count() != 0) {
        text += fmt::format("{}.", std::abs(days.count()));
    }
    text += fmt::format("{:02}:{:02}:{:02}", clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    if (clock.subseconds().count() != 0) {
        text += fmt::format(".{:07}", clock.subseconds().count());
    }
    return text;
}

std::optional<TimeSpan> ParseSpan(std::string_view text) {
    const int sign = Take(text, '-') ? -1 : 1;
    std::optional<int> days = 0;
    std::optional<TimeSpan> time = TimeSpan::zero();
    const std::size_t colon = text.find(':');
    // A number without a colon counts days, so "3" is three days.
    if (colon == std::string_view::npos) {
        days = TakeDigits(text, 1, 8);
        if (!text.empty()) {
            return std::nullopt;
        }
    } else {
        // A point before the first colon ends the days; one after it belongs to the seconds, as in
        // "00:00:01.5".
        if (text.find('.') < colon) {
            days = TakeDigits(text, 1, 8);
            if (!Take(text, '.')) {
                return std::nullopt;
            }
        }
        time = ParseTimeOfDay(text);
    }
    // Eight digits can name more days than a TimeSpan holds, about 10.6 million. Comparing in days
    // comes before the sum below, which would overflow in ticks.
    if (!days || !time || chrono::days(*days) > chrono::floor<chrono::days>(TimeSpan::max() - *time)) {
        return std::nullopt;
    }
    return sign * (chrono::days(*days) + *time);
}

} // namespace tolvane::Format
