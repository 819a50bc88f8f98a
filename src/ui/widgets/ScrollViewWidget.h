#pragma once

#include "engine/tween/Tween.h"
#include "ui/widgets/ScrollRectNested.h"
#include "ui/widgets/UIWidget.h"

namespace tolvane {

class ScrollViewItem;

/// Scrolls the `ScrollRectNested` on its object to a normalized position or to an item.
class ScrollViewWidget final : public UIWidget {
public:
    Vec2 startPosition{0.0f};
    bool setPosOnCreate = false;
    float scrollOffset = 0.5f;   // where an item ends up, as a share of the viewport from its left and its bottom
    float scrollDuration = 0.5f; // s

    /// Of animated scrolls only: when one starts, and at each of its steps.
    Event<> OnScrollRequested;
    Event<> OnScrolling;

    ScrollRectNested& GetScrollRect() const;

    /// A scroll that is still under way stops, and its callback never runs.
    void ScrollToCustomPos(Vec2 target, bool completeInstant = false, std::function<void()> completion = {});
    void ScrollToItem(const ScrollViewItem& item, std::function<void()> completion = {}, bool completeInstant = false);

    /// 0 on an axis along which all of the content fits.
    Vec2 CalculateTargetPosition(const ScrollViewItem& item, float offset) const;
    /// In world units squared.
    float CalculateVisibleArea(const ScrollViewItem& item) const;

    void CloseScroll();
    void SetScrollDuration(float duration) { scrollDuration = duration; }

private:
    void OnCreate() override;

    mutable Ref<ScrollRectNested> _scrollRect;
    Transient<Tween> _lastScrollAction;
};

} // namespace tolvane
