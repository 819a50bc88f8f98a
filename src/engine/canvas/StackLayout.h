#pragma once

#include "engine/canvas/LayoutGroup.h"

namespace tolvane {

/// A row, from the left, or a column, from the top. Children get their preferred length, shrink towards their minimum
/// when room is short, and share what is left by their flexibility. A child with no opinion keeps the size it has.
class StackLayout final : public LayoutGroup {
public:
    Axis direction = Axis::Horizontal;
    float spacing = 0.0f;
    /// Every child is as wide as a column, or as tall as a row, but for one given a fixed length across; a flexible
    /// one always is.
    bool stretchesAcross = false;

    float MinLength(Axis axis) const override;
    float PreferredLength(Axis axis) const override;
    void Arrange(Axis axis) override;

private:
    float Measure(Axis axis, float (*length)(const CanvasRect&, Axis)) const;
    void ArrangeAlong();
    void ArrangeAcross(Axis axis);
};

} // namespace tolvane
