#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// The pause menu of an online session, in which time runs on.
class MultiplayerPauseScreen final : public ScreenBase {};

} // namespace tolvane
