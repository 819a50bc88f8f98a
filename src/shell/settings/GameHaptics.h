#pragma once

namespace tolvane::GameHaptics {

/// A short knock, unless the player has switched vibration off.
void PlayCrash();

} // namespace tolvane::GameHaptics
