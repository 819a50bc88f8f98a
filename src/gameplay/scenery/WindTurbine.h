#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Spins a piece of scenery about its own axes.
class WindTurbine final : public Component {
public:
    Vec3 rotationAngle; // degrees a second, before the multiplier

private:
    void OnLateFrame() override;

    float _rotationMultiplier = 40.0f;
};

} // namespace tolvane
