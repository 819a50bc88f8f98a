/*
 * Pairs a start with a direction, so that a distance names a point.
 */
#pragma once

#include "engine/math/Math.h"

namespace tolvane {

struct Ray {
    Vec3 origin;
    Vec3 direction = math::Forward; // unit length

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

} // namespace tolvane
