#pragma once

#include "engine/async/Task.h"

namespace tolvane::CommercialBreakFlow {

inline constexpr int CountdownSeconds = 3;

/// Plays the scene's countdown overlay; without one it only waits.
Task<> PlayCountdownAsync(int totalSeconds);

} // namespace tolvane::CommercialBreakFlow
