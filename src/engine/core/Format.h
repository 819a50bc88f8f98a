#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// A signed length of time in ticks of 100 ns.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A calendar date and time of day in the years 1 to 9999, without a zone.
using DateTime = std::chrono::sys_time<TimeSpan>;

/// Numbers, dates and spans as text, the same in every locale: a point before the decimals, commas between thousands.
/// Halves round away from zero, as the number is written (2.675 gives 2.68), and what rounds to zero has no sign.
/// A result of up to 15 characters allocates nothing.
namespace Format {

/// Any number, by its shortest decimal digits. Converts by itself.
struct Decimal {
    template <std::integral T>
    Decimal(T value) : Decimal(static_cast<std::int64_t>(value)) {}
    Decimal(std::int64_t value);
    Decimal(float value);
    Decimal(double value);

    enum class Kind { Finite, Infinite, NotANumber };

    Kind kind = Kind::Finite;
    bool negative = false;
    char digits[20] = {};
    int count = 0;
    int point = 0; // how many digits stand before the point; may lie outside them
};

/// "N0", "N2": 1234567 gives "1,234,567".
std::string Grouped(Decimal value, int decimals = 0);
/// "F0", "F2", "0.00": exactly that many decimals.
std::string Fixed(Decimal value, int decimals);
/// "0.#", "0.##": without trailing zeros, so 2.0 gives "2".
std::string Trimmed(Decimal value, int maxDecimals);
/// "00": a whole number with leading zeros.
std::string Padded(Decimal value, int digits = 2);
/// By a pattern that is authored as text: N, F or D with a count, or zeros and hashes as in "#,##0.0#".
/// An empty or unknown pattern gives all the digits that the number has.
std::string Number(Decimal value, std::string_view pattern = {});

/// The pattern's fields are yyyy, MM, dd, HH, mm, ss and one to seven f; every other character stands for itself.
std::string Date(DateTime time, std::string_view pattern);
template <class Duration>
std::string Date(std::chrono::sys_time<Duration> time, std::string_view pattern) {
    return Date(std::chrono::floor<TimeSpan>(time), pattern);
}
/// Nothing unless the whole text follows the pattern and names a real date.
std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern);

/// [-][d.]hh:mm:ss[.fffffff]
std::string Span(TimeSpan span);
/// Reads what Span writes, and the short forms "d" and "[d.]hh:mm".
std::optional<TimeSpan> ParseSpan(std::string_view text);

} // namespace Format
} // namespace tolvane
