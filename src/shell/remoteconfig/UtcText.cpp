#include "shell/remoteconfig/UtcText.h"

namespace tolvane::UtcText {
namespace {

using namespace std::chrono;

/// Reads from the front of a text, and remembers whether anything was not as expected.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _rest(text) {}

    bool Accept(std::string_view anyOf) {
        const bool found = !_rest.empty() && anyOf.find(_rest.front()) != std::string_view::npos;
        _rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    void Expect(std::string_view anyOf) { _failed |= !Accept(anyOf); }
    bool AtDigit() const { return !_rest.empty() && _rest.front() >= '0' && _rest.front() <= '9'; }
    bool ReadAll() const { return !_failed && _rest.empty(); }

    int Number(int digits, int highest) {
        int value = 0;
        for (; digits > 0 && AtDigit(); --digits) {
            value = value * 10 + (_rest.front() - '0');
            _rest.remove_prefix(1);
        }
        _failed |= digits > 0 || value > highest;
        return value;
    }

private:
    std::string_view _rest;
    bool _failed = false;
};

TimeSpan ReadTimeOfDay(Scanner& in) {
    TimeSpan time = hours(in.Number(2, 23));
    in.Expect(":");
    time += minutes(in.Number(2, 59));
    if (in.Accept(":")) {
        time += seconds(in.Number(2, 59));
    }
    if (in.Accept(".")) {
        for (TimeSpan unit = milliseconds(100); in.AtDigit(); unit /= 10) {
            time += in.Number(1, 9) * unit;
        }
    }
    return time;
}

minutes ReadOffset(Scanner& in) {
    const int sign = in.Accept("+") ? 1 : in.Accept("-") ? -1 : 0;
    if (sign == 0) {
        in.Accept("Zz");
        return {};
    }
    minutes offset = hours(in.Number(2, 14));
    if (in.Accept(":") || in.AtDigit()) {
        offset += minutes(in.Number(2, 59));
    }
    return sign * offset;
}

} // namespace

std::string Write(DateTime moment) {
    return Format::Date(moment, "yyyy-MM-ddTHH:mm:ss.fffffffZ");
}

std::optional<DateTime> Parse(std::string_view text) {
    Scanner in(text);
    const int yearNumber = in.Number(4, 9999);
    in.Expect("-");
    const int monthNumber = in.Number(2, 12);
    in.Expect("-");
    const year_month_day date = year(yearNumber) / monthNumber / in.Number(2, 31);

    TimeSpan time{};
    if (in.Accept("Tt ")) {
        time = ReadTimeOfDay(in);
        time -= ReadOffset(in);
    }
    if (!in.ReadAll() || !date.ok()) {
        return std::nullopt;
    }
    return sys_days(date) + time;
}

} // namespace tolvane::UtcText
