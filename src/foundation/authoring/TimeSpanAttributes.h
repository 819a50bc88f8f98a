#pragma once

#include "foundation/data/TimeUnit.h"

#include <string>

namespace tolvane {

/// Between which units an authoring tool offers a span.
struct TimeSpanDrawerSettingsAttribute {
    TimeUnit HighestUnit = TimeUnit::Days;
    TimeUnit LowestUnit = TimeUnit::Seconds;

    TimeSpanDrawerSettingsAttribute() = default;
    TimeSpanDrawerSettingsAttribute(TimeUnit highest, TimeUnit lowest) : HighestUnit(highest), LowestUnit(lowest) {}
    TimeSpanDrawerSettingsAttribute(TimeUnit highest, bool drawMilliseconds)
        : HighestUnit(highest), LowestUnit(drawMilliseconds ? TimeUnit::Milliseconds : TimeUnit::Seconds) {}
    explicit TimeSpanDrawerSettingsAttribute(bool drawMilliseconds)
        : TimeSpanDrawerSettingsAttribute(TimeUnit::Days, drawMilliseconds) {}
};

/// The bounds within which an authoring tool offers a span, by the names of the members that give them.
struct TimeSpanRangeAttribute {
    std::string MinGetter;
    std::string MaxGetter;
    TimeUnit SnappingUnit = TimeUnit::None;
    bool Inline = false;
    std::string DisableMinMaxIf;

    TimeSpanRangeAttribute(std::string maxGetter, bool drawInline, TimeUnit snappingUnit)
        : TimeSpanRangeAttribute({}, std::move(maxGetter), drawInline, snappingUnit) {}
    TimeSpanRangeAttribute(std::string minGetter, std::string maxGetter, bool drawInline, TimeUnit snappingUnit)
        : MinGetter(std::move(minGetter)),
          MaxGetter(std::move(maxGetter)),
          SnappingUnit(snappingUnit),
          Inline(drawInline) {}
};

enum class EditorMode { EditMode = 1, PlayMode = 2, Both = 3 };

namespace EditorModeExtensions {

constexpr bool HasFlagFast(EditorMode value, EditorMode flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

} // namespace EditorModeExtensions
} // namespace tolvane
