/*
 * Stores a date as text and reads it back, with the kind told by the ending: Z for Utc, an offset
 * for Local, nothing for Unspecified. Describe goes through Store to write and through Parse to
 * read. Text with an offset is converted to this machine's local time, so the clock reading may
 * differ from the stored one while the moment stays the same.
 */
#include "foundation/data/UDateTime.h"

#include "engine/core/Json.h"
#include "engine/core/Strings.h"

#include <ctime>

namespace tolvane {
namespace {

namespace chrono = std::chrono;
using Kind = UDateTime::Kind;

/// How far the machine's clocks are ahead of UTC at that moment.
chrono::seconds LocalOffset(DateTime utc) {
    const std::time_t seconds = chrono::floor<chrono::seconds>(utc).time_since_epoch().count();
    std::tm local{};
    return chrono::seconds(localtime_r(&seconds, &local) ? local.tm_gmtoff : 0);
}

std::string Store(DateTime time, Kind kind) {
    const std::string text = Format::Date(time, "yyyy-MM-ddTHH:mm:ss.fffffff");
    if (kind != Kind::Local) {
        return kind == Kind::Utc ? text + 'Z' : text;
    }
    // The offset depends on the UTC moment, which is not known yet, so a first guess treats local
    // time as UTC. If clocks go from +1 to +2 at 01:00 UTC, local 01:30 first guesses +2, which
    // gives 23:30 UTC and from that the right +1.
    const chrono::hh_mm_ss offset(LocalOffset(time - LocalOffset(time)));
    return fmt::format("{}{}{:02}:{:02}", text, offset.is_negative() ? '-' : '+', offset.hours().count(),
                       offset.minutes().count());
}

std::optional<DateTime> ParseWithoutZone(std::string_view text) {
    std::string pattern = "yyyy-MM-ddTHH:mm:ss.fffffff";
    // Any beginning of the full form that ends after the day, the minutes, the seconds or a fraction digit will do.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19 && text.size() < 21) {
        // Length 13 would stop after the hours and 20 at a bare dot; neither is taken.
        return std::nullopt;
    }
    if (text.size() > 10 && text[10] == ' ') {
        pattern[10] = ' ';
    }
    return Format::ParseDate(text, std::string_view(pattern).substr(0, text.size()));
}

std::optional<UDateTime> Parse(std::string_view text) {
    if (const auto time = ParseWithoutZone(text)) {
        return UDateTime(*time, Kind::Unspecified);
    }
    if (text.ends_with('Z')) {
        return ParseWithoutZone(text.substr(0, text.size() - 1));
    }
    const std::size_t sign = text.find_last_of("+-");
    if (sign == std::string_view::npos || text.size() - sign != 6) {
        return std::nullopt;
    }
    const auto time = ParseWithoutZone(text.substr(0, sign));
    const auto offset = Format::ParseDate(text.substr(sign + 1), "HH:mm");
    if (!time || !offset) {
        return std::nullopt;
    }
    // The parsed offset carries a date; taking off its whole days leaves the bare hours and
    // minutes. 12:00+02:00 becomes 10:00 UTC.
    const DateTime utc = *time - (text[sign] == '+' ? 1 : -1) * (*offset - chrono::floor<chrono::days>(*offset));
    return UDateTime(utc + LocalOffset(utc), Kind::Local);
}

} // namespace

std::string UDateTime::ToString() const {
    return Format::Date(_dateTime, "MM/dd/yyyy HH:mm:ss");
}

void UDateTime::Describe(Fields& field) {
    std::string stored = Store(_dateTime, _kind);
    field("_DateTime", stored);
    if (field.IsReading()) {
        // Text that Parse cannot read becomes the first day of year 1.
        const UDateTime minimum(chrono::sys_days(chrono::year(1) / 1 / 1), Kind::Unspecified);
        *this = Parse(strings::Trim(stored)).value_or(minimum);
    }
}

} // namespace tolvane
