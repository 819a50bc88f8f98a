#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// The screen that is open while the player drives.
class GameplayScreen final : public ScreenBase {};

} // namespace tolvane
