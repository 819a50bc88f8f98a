#pragma once

#include "engine/core/Format.h"

#include <compare>

namespace tolvane {

class Fields;

/// A date and time that is stored as round-trip text, "1970-01-01T00:00:00.0000000Z" when new. Comparisons ignore the
/// kind. Stored text that is no date reads as the first day of the year 1.
class UDateTime {
public:
    enum class Kind { Unspecified, Utc, Local };

    UDateTime() = default;
    UDateTime(DateTime dateTime, Kind kind = Kind::Utc) : _dateTime(dateTime), _kind(kind) {}
    operator DateTime() const { return _dateTime; }

    Kind GetKind() const { return _kind; }
    /// MM/dd/yyyy HH:mm:ss
    std::string ToString() const;

    bool operator==(const UDateTime& other) const { return _dateTime == other._dateTime; }
    std::strong_ordering operator<=>(const UDateTime& other) const { return _dateTime <=> other._dateTime; }

    void Describe(Fields& field);

private:
    DateTime _dateTime;
    Kind _kind = Kind::Utc;
};

} // namespace tolvane

template <>
struct std::hash<tolvane::UDateTime> {
    std::size_t operator()(tolvane::DateTime time) const { return time.time_since_epoch().count(); }
};
