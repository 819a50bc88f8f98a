#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

namespace tolvane {

/// One thing about a car's look that the player can choose. The numbers are sent to other players.
/// A selection is one integer: 0 is the stock look, and k from 1 up is entry k - 1 of the aspect's catalog list.
enum class VehicleCustomizationAspect : std::int32_t {
    BodyColor = 0,
    Rim = 1,
    RimColor = 2,
    GlassColor = 3,
    NeonColor = 4,
    Plate = 5,
    PlateText = 6,      // saved as text, not as a selection
    PlateTextColor = 7, // likewise
    BodyFinish = 8,     // its selection is a BodyFinish, and is never bought by itself
    DualColor = 9,
    Livery = 10,
    CaliperColor = 11,
    SmokeColor = 12,
};

TOLVANE_ENUM_NAMES(VehicleCustomizationAspect, BodyColor, Rim, RimColor, GlassColor, NeonColor, Plate, PlateText,
                   PlateTextColor, BodyFinish, DualColor, Livery, CaliperColor, SmokeColor)

} // namespace tolvane
