#pragma once

#include "engine/canvas/LayoutGroup.h"

namespace tolvane {

/// Cells of one size, in rows from the top left.
class GridLayout final : public LayoutGroup {
public:
    Vec2 cellSize{100.0f};
    Vec2 spacing{0.0f};
    int columns = 0; // 0: as many as fit

    float MinLength(Axis axis) const override;
    float PreferredLength(Axis axis) const override { return MinLength(axis); }
    void Arrange(Axis axis) override;

private:
    int ColumnCount() const;
    float Span(Axis axis, int cells) const;
};

} // namespace tolvane
