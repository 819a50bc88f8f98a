#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// What a driver asks of a car. Records that several parties use are kept by `std::shared_ptr`.
struct Vexo_Inputs {
    float throttleInput = 0.0f;  // 0..1
    float brakeInput = 0.0f;     // 0..1
    float steerInput = 0.0f;     // -1 left .. 1 right
    float clutchInput = 0.0f;    // 0..1
    float handbrakeInput = 0.0f; // 0..1
    float boostInput = 0.0f;     // 0..1
    int gearInput = 0;

    // Camera movement asked for in this frame
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    Vec2 scroll{0.0f};

    void Reset() { *this = {}; }
};

} // namespace tolvane
