#pragma once

#include <compare>

namespace tolvane {

/// A second-order low-pass or high-pass filter. It acts on the clip, so its cut-off follows the source's pitch.
struct SoundFilter {
    float cutoff = 5000.0f; // Hz
    float resonance = 1.0f; // 1 is flat; more raises a peak at the cut-off

    auto operator<=>(const SoundFilter&) const = default;
};

} // namespace tolvane
