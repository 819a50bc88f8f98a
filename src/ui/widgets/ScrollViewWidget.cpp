/*
 * Moves the scroll area's normalized position, at once or by a tween kept in `_lastScrollAction`.
 * Scrolling to an item first turns its place into a normalized target and then takes the same path
 * as any other target. The scroll area is looked up on first use, so callers needn't wait for
 * `OnCreate`.
 */
#include "ui/widgets/ScrollViewWidget.h"

#include "engine/scene/SceneObject.h"
#include "ui/widgets/ScrollViewItem.h"

namespace tolvane {

ScrollRectNested& ScrollViewWidget::GetScrollRect() const {
    if (!_scrollRect) {
        _scrollRect = Object().GetComponent<ScrollRectNested>();
    }
    return *_scrollRect;
}

void ScrollViewWidget::ScrollToCustomPos(Vec2 target, bool completeInstant, std::function<void()> completion) {
    ScrollRectNested& area = GetScrollRect();
    // Needed before an instant jump too, or the old tween's next step would pull the position
    // back.
    _lastScrollAction.Kill();
    // The area itself leaves alone an axis that it does not scroll.
    if (completeInstant) {
        area.SetNormalizedPosition(target);
        if (completion) {
            // Runs before the call returns, unlike the callback of an animated scroll.
            completion();
        }
        return;
    }
    OnScrollRequested();
    const auto step = [this, &area](Vec2 position) {
        area.SetNormalizedPosition(position);
        OnScrolling();
    };
    _lastScrollAction = Tween::Between(area.NormalizedPosition(), target, scrollDuration, step)
                            .On(area)
                            .OwnedBy(*this)
                            .WhenCompleted(std::move(completion));
}

void ScrollViewWidget::ScrollToItem(const ScrollViewItem& item, std::function<void()> completion,
                                    bool completeInstant) {
    ScrollToCustomPos(CalculateTargetPosition(item, scrollOffset), completeInstant, std::move(completion));
}

Vec2 ScrollViewWidget::CalculateTargetPosition(const ScrollViewItem& item, float offset) const {
    CanvasRect& content = *GetScrollRect().content;
    // The sizes and positions read below depend on the layout, which may be stale after the
    // content has changed.
    content.UpdateLayout();
    const Vec2 view = GetScrollRect().Viewport().Size();
    const Vec2 local(content.GetTransform().InverseTransformPoint(item.GetTransform().Position()));
    // With content 1000 high, a view of 200 and an offset of 0.5, an item 600 above the content's
    // bottom travels 600 - 100 = 500 of a range of 800, which gives 0.625.
    const Vec2 travel = local - content.LocalRect().Min() - view * offset;
    // Content smaller than the view would otherwise give a negative range.
    const Vec2 range = glm::max(content.Size() - view, 0.0f);
    return {math::InverseLerp(0.0f, range.x, travel.x), math::InverseLerp(0.0f, range.y, travel.y)};
}

float ScrollViewWidget::CalculateVisibleArea(const ScrollViewItem& item) const {
    const Rect overlap = item.GetRect().ScreenRect().Intersection(GetScrollRect().Viewport().ScreenRect());
    return overlap.width * overlap.height;
}

void ScrollViewWidget::CloseScroll() {
    GetScrollRect().SetEnabled(false);
    SetEnabled(false);
}

void ScrollViewWidget::OnCreate() {
    if (setPosOnCreate) {
        ScrollToCustomPos(startPosition, true);
    }
}

} // namespace tolvane
