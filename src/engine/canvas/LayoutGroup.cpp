/*
 * Picks the children that take part and turns offsets from the top left into anchored positions.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

std::span<CanvasRect* const> LayoutGroup::Members() const {
    // The span returned views this list, so the next call overwrites it.
    _members.clear();
    for (CanvasRect* child : GetRect().Children()) {
        if (child->Object().IsActive() && !layout::IsIgnored(*child)) {
            _members.push_back(child);
        }
    }
    return _members;
}

float LayoutGroup::Padding(Axis axis) const {
    return axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroup::Lead(Axis axis, float spare) const {
    // Offsets run down but `alignment.y` runs up, so 1 must give no lead at the top.
    return spare * (axis == Axis::Horizontal ? alignment.x : 1.0f - alignment.y);
}

void LayoutGroup::Put(CanvasRect& child, Axis axis, float offset, float length) const {
    constexpr Vec2 TopLeft(0.0f, 1.0f);
    Vec2 position = child.AnchoredPosition();
    if (axis == Axis::Horizontal) {
        position.x = padding.left + offset + length * child.Pivot().x;
    } else {
        // Heights above the top anchor are positive, hence the minus: padding 10, offset 0, length
        // 40 and pivot 0.5 give -30.
        position.y = -(padding.top + offset + length * (1.0f - child.Pivot().y));
    }
    child.SetAnchors(TopLeft, TopLeft);
    child.SetLength(axis, length);
    child.SetAnchoredPosition(position);
}

} // namespace tolvane
