#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// An angle that the player steers, in degrees. `value` may be set to anything; it is limited where it is used.
struct CameraAxis {
    float value = 0.0f;
    float min = -180.0f;
    float max = 180.0f;
    bool wraps = true; // or else it stops at the ends

    float Limit(float angle) const {
        return wraps && max > min ? min + math::Repeat(angle - min, max - min) : math::Clamp(angle, min, max);
    }
    float Limited() const { return Limit(value); }
};

} // namespace tolvane
