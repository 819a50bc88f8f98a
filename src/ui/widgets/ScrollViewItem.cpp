/*
 * Compares the item's screen rectangle with that of its scroll area each frame, and fades the item
 * when it crosses the margin. `_isVisible` follows the visual and `_lastReported` what listeners
 * were told; they are separate because `OnDisable` resets only the second. `OnStart` hides the
 * item, so the first frame in sight fades it in.
 */
#include "ui/widgets/ScrollViewItem.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/ScrollArea.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace tolvane {

void ScrollViewItem::SetVisual(bool value, bool instant) {
    // Only the visuals stop here; `OnFrame` still tracks and reports visibility.
    if (!canUpdateVisual) {
        return;
    }
    if (auto* canvas = Object().GetComponent<Canvas>()) {
        canvas->SetEnabled(value);
    }
    // A fade still running would go on writing alpha over the new one.
    _fadeTween.Kill();
    const Ref<FadeGroup> group = Object().GetComponent<FadeGroup>();
    if (instant) {
        group->alpha = value ? 1.0f : 0.0f;
        // An instant change counts as reported, so `OnFrame` stays quiet while sight agrees with
        // it.
        _lastReported = value;
    } else {
        _fadeTween = tweens::Fade(*group, value ? 1.0f : 0.0f, fadeDuration).Unscaled();
    }
}

void ScrollViewItem::ApplySiblingIndex() const {
    Object().SetSiblingIndex(customSiblingIndex);
}

void ScrollViewItem::UpdateParentScrollRect() {
    _scrollRect = Object().GetComponentInParent<ScrollArea>();
}

void ScrollViewItem::OnStart() {
    UpdateParentScrollRect();
    ApplyCustomWidthFromLayoutElement();
    _isVisible = false;
    SetVisual(false, true);
    OnVisibleChanged(false);
}

void ScrollViewItem::OnFrame() {
    if (!_scrollRect) {
        return;
    }
    const bool isInSight = IsInSight();
    if (isInSight != _isVisible) {
        SetVisual(isInSight, false);
        _isVisible = isInSight;
    }
    // After a disable `_isVisible` may still be true, so this comparison is what reports an item
    // that comes back in sight.
    if (std::exchange(_lastReported, isInSight) != isInSight) {
        OnVisibleChanged(isInSight);
    }
}

void ScrollViewItem::OnDisable() {
    CanvasElement::OnDisable();
    _lastReported = false;
    OnVisibleChanged(false);
}

void ScrollViewItem::ApplyCustomWidthFromLayoutElement() const {
    const auto* hint = Object().GetComponent<LayoutHint>();
    if (const float width = hint ? hint->PreferredLength(Axis::Horizontal) : LayoutHint::NoOpinion; width >= 0.0f) {
        GetRect().SetLength(Axis::Horizontal, width);
    }
}

bool ScrollViewItem::IsInSight() const {
    const Rect area = _scrollRect->GetRect().ScreenRect();
    const Rect item = GetRect().ScreenRect();
    // The signed distance on each axis, negative where the two overlap. An area of 0 to 100 and an
    // item of 130 to 180 give 30, within an offset of 50; an item from 160 gives 60 and is out.
    const Vec2 gap = glm::max(area.Min() - item.Max(), item.Min() - area.Max());
    return gap.x <= horizontalOffset && gap.y <= verticalOffset;
}

} // namespace tolvane
