#pragma once

#include "engine/canvas/LayoutSource.h"

namespace tolvane {

/// Authored sizes for the layout, which outrank what a text or a group on the same object measures.
/// After changing a field of a live hint, call `GetRect().InvalidateLayout()`.
class LayoutHint : public LayoutSource {
public:
    Vec2 minSize{NoOpinion};
    Vec2 preferredSize{NoOpinion};
    Vec2 flexibility{NoOpinion};
    int priority = 1;
    bool ignoresLayout = false;

    float MinLength(Axis axis) const override { return minSize[static_cast<int>(axis)]; }
    float PreferredLength(Axis axis) const override { return preferredSize[static_cast<int>(axis)]; }
    float Flexibility(Axis axis) const override { return flexibility[static_cast<int>(axis)]; }
    int LayoutPriority() const override { return priority; }
    bool IgnoresLayout() const override { return ignoresLayout; }
};

} // namespace tolvane
