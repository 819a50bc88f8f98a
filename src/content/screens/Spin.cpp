/*
 * Turns the object about z every frame: at 360 degrees a second, 0.05 s makes 18 degrees.
 */
#include "content/screens/Spin.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void Spin::OnFrame() {
    GetTransform().Rotate(math::Euler(0.0f, 0.0f, -degreesPerSecond * Time::UnscaledDelta()));
}

} // namespace tolvane
