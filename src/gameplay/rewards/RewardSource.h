#pragma once

#include <cstdint>

namespace tolvane {

/// What paid a sum of gold for something the player did.
enum class RewardSource : std::int32_t { None = 0, Drift = 1, Airtime = 2, Destructible = 3, MicroGoal = 4 };

} // namespace tolvane
