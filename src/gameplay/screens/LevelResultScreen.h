#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// The outcome of a timed event's level, with its reward.
class LevelResultScreen final : public ScreenBase {};

} // namespace tolvane
