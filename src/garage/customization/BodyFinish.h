#pragma once

#include <cstdint>

namespace tolvane {

/// How a car's body is painted. The numbers are saved.
enum class BodyFinish : std::int32_t { None = 0, Flat = 1, Matte = 2, Metallic = 3, DualColor = 4, Livery = 5 };

/// Which of a car's two plate holders shows.
enum class PlateType : std::int32_t { Long = 0, Short = 1 };

} // namespace tolvane
