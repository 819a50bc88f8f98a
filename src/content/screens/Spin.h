#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

/// Turns its object clockwise, on unscaled time.
class Spin final : public Component {
public:
    float degreesPerSecond = 360.0f;

private:
    void OnFrame() override;
};

} // namespace tolvane
