/*
 * Numbers cells row by row and uses one pitch, cell size plus spacing, for both measuring and
 * placing.
 */
#include "engine/canvas/GridLayout.h"

#include <algorithm>

namespace tolvane {

float GridLayout::MinLength(Axis axis) const {
    const int count = static_cast<int>(Members().size());
    // Rows round up: 7 members in 3 columns need (7 + 2) / 3 = 3.
    const int cells = axis == Axis::Horizontal ? std::max(columns, 1) : (count + ColumnCount() - 1) / ColumnCount();
    return Span(axis, cells) + Padding(axis);
}

void GridLayout::Arrange(Axis axis) {
    const int i = static_cast<int>(axis);
    const int perRow = ColumnCount();
    // `MinLength` allows for one column when `columns` is 0, so the width in use comes from the
    // real count.
    const float used = axis == Axis::Horizontal ? Span(axis, perRow) + Padding(axis) : MinLength(axis);
    const float lead = Lead(axis, GetRect().Length(axis) - used);
    int index = 0;
    for (CanvasRect* member : Members()) {
        const int cell = axis == Axis::Horizontal ? index % perRow : index / perRow;
        Put(*member, axis, lead + static_cast<float>(cell) * (cellSize[i] + spacing[i]), cellSize[i]);
        ++index;
    }
}

int GridLayout::ColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    // The last cell has no gap after it, so one spacing is added: 320 units with cells of 100 and
    // gaps of 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down.
    const float room = GetRect().Length(Axis::Horizontal) - Padding(Axis::Horizontal) + spacing.x;
    return math::Clamp(math::FloorToInt(room / (cellSize.x + spacing.x) + 0.001f), 1, 1000);
}

float GridLayout::Span(Axis axis, int cells) const {
    const int i = static_cast<int>(axis);
    return cells > 0 ? static_cast<float>(cells) * (cellSize[i] + spacing[i]) - spacing[i] : 0.0f;
}

} // namespace tolvane
