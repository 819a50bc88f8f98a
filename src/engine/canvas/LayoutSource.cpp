/*
 * Merges what several sources on one object say about its size. Each function puts its question
 * through `Ask` and then supplies its own fallback for silence.
 */
#include "engine/canvas/LayoutSource.h"

#include <algorithm>
#include <optional>

namespace tolvane::layout {

namespace {

// The highest priority with an opinion wins, and equals give the larger value: 80 at priority 0
// loses to 50 at priority 1, but at equal priority 80 wins.
std::optional<float> Ask(const CanvasRect& rect, Axis axis, float (LayoutSource::*question)(Axis) const) {
    std::optional<float> answer;
    int heardPriority = 0;
    for (const LayoutSource* source : rect.GetCompanions().layoutSources) {
        const int priority = source->LayoutPriority();
        // Before the first answer `heardPriority` means nothing, so even a negative priority is
        // heard.
        if (answer && priority < heardPriority) {
            continue;
        }
        if (const float value = (source->*question)(axis); value >= 0.0f) {
            answer = answer && priority == heardPriority ? std::max(*answer, value) : value;
            heardPriority = priority;
        }
    }
    return answer;
}

} // namespace

float MinLength(const CanvasRect& rect, Axis axis) {
    if (const auto min = Ask(rect, axis, &LayoutSource::MinLength)) {
        return *min;
    }
    // An object that states a preferred length or can grow may shrink to 0; one with neither holds
    // its present length.
    const bool adapts = Ask(rect, axis, &LayoutSource::PreferredLength) || Flexibility(rect, axis) > 0.0f;
    return adapts ? 0.0f : rect.Length(axis);
}

float PreferredLength(const CanvasRect& rect, Axis axis) {
    const auto preferred = Ask(rect, axis, &LayoutSource::PreferredLength);
    return preferred ? std::max(*preferred, Ask(rect, axis, &LayoutSource::MinLength).value_or(0.0f))
                     : MinLength(rect, axis);
}

float Flexibility(const CanvasRect& rect, Axis axis) {
    return Ask(rect, axis, &LayoutSource::Flexibility).value_or(0.0f);
}

bool IsFixed(const CanvasRect& rect, Axis axis) {
    const auto min = Ask(rect, axis, &LayoutSource::MinLength);
    const auto preferred = Ask(rect, axis, &LayoutSource::PreferredLength);
    // Silence about flexibility is an empty optional, which does not equal 0, so a fixed length
    // needs all three stated.
    return Ask(rect, axis, &LayoutSource::Flexibility) == 0.0f && min && preferred && *min == *preferred;
}

bool IsIgnored(const CanvasRect& rect) {
    // One such source is enough, whatever its priority.
    return std::ranges::any_of(rect.GetCompanions().layoutSources, &LayoutSource::IgnoresLayout);
}

} // namespace tolvane::layout
