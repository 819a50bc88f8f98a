/*
 * Turns the object each late frame; an angle of 1 gives 40 degrees a second.
 */
#include "gameplay/scenery/WindTurbine.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void WindTurbine::OnLateFrame() {
    GetTransform().Rotate(math::Euler(rotationAngle * (Time::Delta() * _rotationMultiplier)));
}

} // namespace tolvane
