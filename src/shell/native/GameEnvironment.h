#pragma once

#include <cstdint>

namespace tolvane {

enum class GameEnvironmentType : std::int32_t { Development = 0, Production = 1, ProductionStaging = 2 };

namespace GameEnvironment {

inline constexpr GameEnvironmentType CurrentEnvironment = GameEnvironmentType::Production;

} // namespace GameEnvironment
} // namespace tolvane
