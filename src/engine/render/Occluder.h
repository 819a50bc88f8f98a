#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

/// Boxes that hide what lies behind them, so that the camera need not draw it: the insides of walls and roofs.
///
/// A box is a promise that it lies wholly within what is drawn, so that wherever it covers the screen, something opaque
/// is drawn at its depth or nearer; it draws nothing itself. Boxes that share a face with each other may leave that
/// face undrawn. The camera leaves a drawable out only where the boxes hide all of it.
class Occluder final : public Component {
public:
    std::vector<Bounds> boxes; // in the object's own space

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
