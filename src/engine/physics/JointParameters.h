#pragma once

#include "engine/math/Math.h"

#include <array>

namespace tolvane {

/// What a joint allows along or about one axis.
struct JointFreedom {
    enum class Motion { Locked, Limited, Free };

    Motion motion = Motion::Locked;
    float low = 0.0f; // m or degrees, when limited
    float high = 0.0f;
};

/// The fields of a `Joint`. The axes are those of the joint's own object; the freedoms may be changed at any time.
struct JointParameters {
    Vec3 anchor; // in the object's frame
    std::array<JointFreedom, 3> linear;
    std::array<JointFreedom, 3> angular; // a swing of more than 80 degrees belongs on X or Z, not on Y
    bool movesConnectedBody = true;      // false for a light part that must not disturb what carries it

    void LockAll();
};

inline void JointParameters::LockAll() {
    for (int axis = 0; axis < 3; ++axis) {
        linear[axis].motion = angular[axis].motion = JointFreedom::Motion::Locked;
    }
}

} // namespace tolvane
