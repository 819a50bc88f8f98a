#pragma once

#include "engine/canvas/CanvasElement.h"

namespace tolvane {

/// Keeps its rectangle in one proportion.
class AspectFitter final : public CanvasElement {
public:
    enum class Mode { HeightFromWidth, FitInParent, CoverParent };

    Mode mode = Mode::HeightFromWidth;
    float aspect = 1.0f; // width over height

    Vec2 FittedSize(Vec2 size, Vec2 parentSize) const;
};

} // namespace tolvane
