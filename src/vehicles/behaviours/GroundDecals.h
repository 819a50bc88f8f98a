#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace tolvane {

/// Keeps its object flat on the ground below its parent, a car that leans, jumps and rolls. It carries the car's
/// contact shadow and neon, which shrink away as the car leaves the ground.
class GroundDecals final : public Component {
public:
    LayerMask groundLayers = Layers::All; // must leave out the car's own
    float reach = 1.5f;                   // m; with the car higher than this nothing is left

private:
    void OnLateFrame() override;
};

} // namespace tolvane
