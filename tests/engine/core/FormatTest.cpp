/*
 * Checks that numbers, dates and time spans turn into exact text, and that dates and spans can be
 * read back. Tables pair a value with its expected text, and malformed input must give an empty
 * result.
 */
#include "engine/core/Format.h"

#include <gmock/gmock.h>

namespace tolvane {
namespace {

using namespace std::chrono_literals;

TEST(Format, WritesNumbersByPattern) {
    // Halves round away from zero, as 2.5 to 3 and -0.5 to -1. Floats round by their short decimal
    // form: 2.675f is stored slightly below 2.675 and still gives 2.68. A negative that rounds to
    // zero loses its sign.
    const struct {
        Format::Decimal value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {0, "N0", "0"},
        {999, "N0", "999"},
        {-1234567, "N0", "-1,234,567"},
        {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {999.995f, "N2", "1,000.00"},
        {2.675f, "F2", "2.68"},
        {2.5, "F0", "3"},
        {-0.5, "F0", "-1"},
        {-0.004, "0.00", "0.00"},
        {0.005, "0.00", "0.01"},
        {0.0004, "F2", "0.00"},
        {2.0f, "0.#", "2"},
        {1.96f, "0.#", "2"},
        {1.25f, "0.##", "1.25"},
        {7, "00", "07"},
        {125, "00", "125"},
        {-7, "D3", "-007"},
        {1234.5, "#,##0.0#", "1,234.5"},
        {1.5e20f, "", "150000000000000000000"},
        {0.00012f, "nonsense", "0.00012"},
        {std::nanf(""), "N0", "NaN"},
    };
    for (const auto& [value, pattern, text] : cases) {
        EXPECT_EQ(Format::Number(value, pattern), text) << pattern;
    }
    EXPECT_EQ(Format::Grouped(12000), "12,000");
    EXPECT_EQ(Format::Fixed(3, 1), "3.0");
    EXPECT_EQ(Format::Trimmed(10.04f, 1), "10");
    EXPECT_EQ(Format::Padded(5), "05");
}

TEST(Format, ReadsBackTheDatesItWritesAndNoOthers) {
    const DateTime leapDay = std::chrono::sys_days(2024y / 2 / 29) + 23h + 5min + 9s + 120ms;
    constexpr std::string_view Pattern = "dd.MM.yyyy HH:mm:ss.fff";
    EXPECT_EQ(Format::Date(leapDay, Pattern), "29.02.2024 23:05:09.120");
    EXPECT_EQ(Format::ParseDate("29.02.2024 23:05:09.120", Pattern), leapDay);
    // One second before the epoch belongs to the previous day, so the division into days must
    // round down and not towards zero.
    EXPECT_EQ(Format::Date(DateTime(-1s), "yyyy-MM-dd HH"), "1969-12-31 23");
    for (const char* text : {"2023-02-29", "2024-13-01", "0000-01-01", "2024-1-01", "2024-01-01 ", "2024/01/01", ""}) {
        EXPECT_FALSE(Format::ParseDate(text, "yyyy-MM-dd")) << text;
    }
}

TEST(Format, ReadsBackTheSpansItWritesAndTheirShortForms) {
    // 26 hours become one day and two hours, and a fraction is written with seven digits.
    const std::pair<TimeSpan, const char*> cases[] = {
        {0s, "00:00:00"}, {26h + 3min + 4500ms, "1.02:03:04.5000000"}, {-(90min + 45s), "-01:30:45"}};
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(Format::Span(span), text);
        EXPECT_EQ(Format::ParseSpan(text), span);
    }
    // Two parts mean hours and minutes, while a single number means days, so "3" is 72 hours.
    EXPECT_EQ(Format::ParseSpan("2:30"), 150min);
    EXPECT_EQ(Format::ParseSpan("3"), 72h);
    EXPECT_EQ(Format::ParseSpan("0:00:01.25"), 1250ms);
    // Among these are an hour of 24, a minute of 60 and a fraction with eight digits, one more
    // than is allowed.
    for (const char* text : {"", "24:00", "1:60", "1.:00", "1:00:00.12345678", "99999999", "soon"}) {
        EXPECT_FALSE(Format::ParseSpan(text)) << text;
    }
}

} // namespace
} // namespace tolvane
