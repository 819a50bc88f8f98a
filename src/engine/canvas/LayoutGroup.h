#pragma once

#include "engine/canvas/LayoutSource.h"

namespace tolvane {

struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// Places and sizes its active children, in their order, whenever something that matters has changed.
class LayoutGroup : public LayoutSource {
public:
    Insets padding;
    Vec2 alignment{0.5f}; // where the children go when there is room to spare: (0, 0) bottom left to (1, 1) top right

    /// Called for the horizontal axis and then for the vertical.
    virtual void Arrange(Axis axis) = 0;

protected:
    /// The children that take part.
    std::span<CanvasRect* const> Members() const;
    float Padding(Axis axis) const;
    /// How far from the left or the top padding a run starts when it leaves `spare` unused.
    float Lead(Axis axis, float spare) const;
    /// `offset` counts from the left or the top padding.
    void Put(CanvasRect& child, Axis axis, float offset, float length) const;

private:
    mutable Transient<std::vector<CanvasRect*>> _members;
};

} // namespace tolvane
