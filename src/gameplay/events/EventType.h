/*
 * Defines the kinds of event and registers their names for `EnumName`.
 */
#pragma once

#include "engine/core/EnumNames.h"

namespace tolvane {

enum class EventType { JumpChallenge, TimeTrial, WatchAndEarn };
TOLVANE_ENUM_NAMES(EventType, JumpChallenge, TimeTrial, WatchAndEarn)

} // namespace tolvane
