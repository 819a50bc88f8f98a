#pragma once

#include "engine/core/Format.h"

#include <compare>

namespace tolvane {

class Fields;

/// A span that is stored as text: "1.02:03:04.5000000". Stored text that is no span reads as zero.
class UTimeSpan {
public:
    UTimeSpan() = default;
    UTimeSpan(TimeSpan span) : _span(span) {}
    explicit UTimeSpan(std::int64_t ticks) : _span(ticks) {}
    UTimeSpan(int hours, int minutes, int seconds) : UTimeSpan(0, hours, minutes, seconds) {}
    /// Throws std::out_of_range for a sum that no span can hold.
    UTimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);
    operator TimeSpan() const { return _span; }

    std::strong_ordering operator<=>(const UTimeSpan&) const = default;

    void Describe(Fields& field);

private:
    TimeSpan _span{};
};

/// From one span to another, both included.
class UTimeSpanRange {
public:
    UTimeSpanRange() = default;
    explicit UTimeSpanRange(TimeSpan start) : UTimeSpanRange(start, start) {}
    UTimeSpanRange(TimeSpan start, TimeSpan end) : _start(start), _end(end) {}

    TimeSpan Start() const { return _start; }
    TimeSpan End() const { return _end; }
    void SetStart(TimeSpan start) { _start = start; }
    void SetEnd(TimeSpan end) { _end = end; }
    TimeSpan Duration() const { return End() - Start(); }
    bool IsInRange(TimeSpan t) const { return Start() <= t && t <= End(); }

    /// After one bound was edited, these push the other along so that the two don't cross.
    void OnStartChanged();
    void OnEndChanged();

    void Describe(Fields& field);

private:
    UTimeSpan _start;
    UTimeSpan _end;
};

} // namespace tolvane

template <>
struct std::hash<tolvane::UTimeSpan> {
    std::size_t operator()(tolvane::TimeSpan span) const { return span.count(); }
};
