#include "foundation/data/UTimeSpan.h"

#include "engine/core/Json.h"
#include "engine/core/Strings.h"

#include <algorithm>

namespace tolvane {

namespace chrono = std::chrono;

UTimeSpan::UTimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const chrono::milliseconds sum = chrono::days(days) + chrono::hours(hours) + chrono::minutes(minutes) +
                                     chrono::seconds(seconds) + chrono::milliseconds(milliseconds);
    if (chrono::abs(sum) > chrono::floor<chrono::milliseconds>(TimeSpan::max())) {
        throw std::out_of_range("The span is too long");
    }
    _span = sum;
}

void UTimeSpan::Describe(Fields& field) {
    std::string stored = Format::Span(_span);
    field("_TimeSpan", stored);
    if (field.IsReading()) {
        _span = Format::ParseSpan(strings::Trim(stored)).value_or(TimeSpan::zero());
    }
}

void UTimeSpanRange::OnStartChanged() {
    _end = std::max(_start, _end);
}

void UTimeSpanRange::OnEndChanged() {
    _start = std::min(_start, _end);
}

void UTimeSpanRange::Describe(Fields& field) {
    field("_Start", _start);
    field("_End", _end);
}

} // namespace tolvane
