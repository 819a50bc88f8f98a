/*
 * Keeps one child of a scroll list in view by moving it out of the content into the viewport and
 * leaving a placeholder in its slot. OnCreate finds the scroll area and makes the placeholder,
 * AttachStickyElement swaps the two, and each scroll event makes OnScroll place the element from
 * where the placeholder now is. DetachStickyElement swaps them back. The placeholder is therefore
 * the only record of the slot while an element is pinned, and must stay among the content's
 * children until then.
 */
#include "gameplay/StickyScrollView.h"

#include "engine/async/Wait.h"
#include "engine/canvas/AspectFitter.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/ClipMask.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/ScrollArea.h"
#include "engine/canvas/SizeFitter.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

StickyScrollView::SavedRT::SavedRT(const CanvasRect& rect)
    : anchorMin(rect.AnchorMin()),
      anchorMax(rect.AnchorMax()),
      anchoredPos(rect.AnchoredPosition()),
      sizeDelta(rect.SizeDelta()),
      pivot(rect.Pivot()),
      localScale(rect.GetTransform().LocalScale()),
      localRot(rect.GetTransform().LocalRotation()) {}

void StickyScrollView::SavedRT::Restore(CanvasRect& rect) const {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPos);
    rect.GetTransform().SetLocalScale(localScale);
    rect.GetTransform().SetLocalRotation(localRot);
}

// Without a ScrollArea the content and placeholder references stay empty, and AttachStickyElement
// then returns false. The placeholder starts inactive under the viewport, where it also rests
// whenever nothing is pinned.
void StickyScrollView::OnCreate() {
    _scrollRect = Object().GetComponent<ScrollArea>();
    if (!_scrollRect) {
        return;
    }
    _scrollRect->ValueChanged.Add(this, &StickyScrollView::OnScroll);
    _content = _scrollRect->content;
    _viewport = Ref<CanvasRect>(&_scrollRect->Viewport());

    SceneObject& placeholder = _viewport->Object().AddChild("Placeholder");
    auto& rect = placeholder.AddComponent<CanvasRect>();
    if (placeholderCustomHeight > 0.0f) {
        rect.SetLength(Axis::Vertical, placeholderCustomHeight);
    }
    placeholder.SetActive(false);
    _placeholder = rect;

    if (AddMaskToScrollView) {
        Object().GetOrAddComponent<ClipMask>().showsOwnImage = ShowMaskGraphic;
    }
}

void StickyScrollView::OnDestroy() {
    if (_firstSetPositionDelay) {
        _firstSetPositionDelay->Cancel();
    }
    if (_scrollRect) {
        _scrollRect->ValueChanged.Remove(this);
    }
}

// An element that is already pinned goes back first, so the index counts the content's children
// with no placeholder among them. This happens before the checks, so a call that returns false
// also leaves nothing pinned.
bool StickyScrollView::AttachStickyElement(int siblingIndex, std::function<void()> attachCallback,
                                           std::function<void()> detachCallback) {
    DetachStickyElement();
    if (!_content || !_placeholder) {
        return false;
    }
    // An index from authored data is checked here, not trusted: out of range pins nothing.
    const auto children = _content->Object().Children();
    if (siblingIndex < 0 || siblingIndex >= static_cast<int>(children.size())) {
        return false;
    }
    CanvasRect* const element = children[siblingIndex]->GetComponent<CanvasRect>();
    if (!element) {
        return false;
    }
    _attachCallback = std::move(attachCallback);
    _detachCallback = std::move(detachCallback);
    _stickyElement = Ref<CanvasRect>(element);
    // Taken before anything below alters the rectangle, as DetachStickyElement restores from this
    // copy.
    _savedRT = SavedRT(*element);

    SceneObject& object = element->Object();
    object.GetOrAddComponent<LayoutHint>().ignoresLayout = true;
    _csf = object.GetComponent<SizeFitter>();
    _arf = object.GetComponent<AspectFitter>();
    // An active fitter could override the size set below. Its previous state is kept because one
    // that was already off has to stay off after detaching.
    if (_csf) {
        _csfWasEnabled = _csf->IsEnabled();
        _csf->SetEnabled(false);
    }
    if (_arf) {
        _arfWasEnabled = _arf->IsEnabled();
        _arf->SetEnabled(false);
    }

    SceneObject& placeholder = _placeholder->Object();
    placeholder.SetActive(true);
    placeholder.SetParent(&_content->Object(), SceneObject::Keep::LocalPose);
    // The placeholder takes the element's index while the element is still a child, pushing it one
    // place down. When the element then leaves, the siblings after it are back at their old
    // indices.
    placeholder.SetSiblingIndex(siblingIndex);

    const Vec3 world = object.GetTransform().Position();
    object.SetParent(&_viewport->Object(), SceneObject::Keep::WorldPose);
    // Stretches the element across the viewport's width and ties its height to the vertical
    // middle. OnScroll relies on this when it measures the anchored position from the viewport's
    // centre.
    element->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    element->SetPivot({0.5f, 0.5f});
    const float placeholderHeight = _placeholder->Size().y;
    // A placeholder without a height of its own would flatten the element, so the element's saved
    // height is used instead.
    element->SetSizeDelta({0.0f, placeholderHeight > 0.0f ? placeholderHeight : _savedRT.sizeDelta.y});
    element->SetAnchoredPosition({0.0f, element->AnchoredPosition().y});
    object.GetTransform().SetPosition(world);

    // A positioning still pending from an earlier attach would otherwise run for this element as
    // well.
    if (_firstSetPositionDelay) {
        _firstSetPositionDelay->Cancel();
        _firstSetPositionDelay.reset();
    }
    if (AddOneFrameDelayForCanvasRebuild) {
        _firstSetPositionDelay.emplace(Lifetime());
        PositionAtEndOfFrame(_firstSetPositionDelay->Token()).Forget();
    } else {
        Position();
    }
    return true;
}

Task<> StickyScrollView::PositionAtEndOfFrame(CancellationToken token) {
    if (!co_await SuppressCancellation(EndOfFrame(token))) {
        Position();
    }
}

// Runs the scroll logic once so that the element is placed before any scrolling; the vector is a
// dummy, since OnScroll ignores its argument. The callback is taken out of its member before the
// call, so it runs once per attach and may itself attach another element.
void StickyScrollView::Position() {
    OnScroll(Vec2(0.0f));
    if (auto callback = std::exchange(_attachCallback, nullptr)) {
        callback();
    }
}

// Starting from infinities lets the first corner replace both ends. Going through the viewport's
// space keeps the result comparable with its LocalRect, whatever the scale or rotation of the
// canvas.
std::pair<float, float> StickyScrollView::PlaceholderSpan() const {
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -lowest;
    const Transform& viewport = _viewport->GetTransform();
    for (const Vec3& corner : _placeholder->WorldCorners()) {
        const float y = viewport.InverseTransformPoint(corner).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    return {lowest, highest};
}

bool StickyScrollView::IsPlaceholderVerticallyVisible() const {
    if (!_placeholder || !_viewport) {
        return false;
    }
    const Rect view = _viewport->LocalRect();
    const Transform& viewport = _viewport->GetTransform();
    for (const Vec3& corner : _placeholder->WorldCorners()) {
        const float y = viewport.InverseTransformPoint(corner).y;
        // The edges are inclusive: a slot that just touches the viewport's border still counts as
        // visible.
        if (y >= view.y && y <= view.Max().y) {
            return true;
        }
    }
    return false;
}

bool StickyScrollView::IsPlaceholderAboveViewport() const {
    return _placeholder && _viewport && PlaceholderSpan().second > _viewport->LocalRect().Max().y;
}

bool StickyScrollView::IsPlaceholderBelowViewport() const {
    return _placeholder && _viewport && PlaceholderSpan().first < _viewport->LocalRect().y;
}

// Works in the viewport's local space, with y pointing up. Take a view from -600 to 0 and an
// element 100 high with pivot 0.5: upper is -50 and lower is -550. A slot centred at -350 is
// visible, so the target is -350 and the anchored y is -350 + 300 = -50. A slot centred at 80
// spans 30 to 130 and is above the view, so the target is -50 and the anchored y is 250, flush
// with the top edge.
void StickyScrollView::OnScroll(Vec2 /*position*/) {
    if (!_stickyElement || !_placeholder || !_viewport) {
        return;
    }
    const Rect view = _viewport->LocalRect();
    const float top = view.Max().y;
    const float bottom = view.y;
    const float height = _stickyElement->Size().y;
    const float pivot = _stickyElement->Pivot().y;
    const Vec3 placeholderCenter = _placeholder->GetTransform().Position();
    const float c = _viewport->GetTransform().InverseTransformPoint(placeholderCenter).y;
    const float upper = top - height * (1.0f - pivot);
    const float lower = bottom + height * pivot;
    // Not std::clamp, which requires lower <= upper; an element taller than the viewport breaks
    // that.
    const auto clamped = [&] { return c < lower ? lower : std::min(c, upper); };
    float target = 0.0f;
    if (IsPlaceholderVerticallyVisible()) {
        target = clamped();
    } else if (IsPlaceholderAboveViewport()) {
        target = upper;
    } else if (IsPlaceholderBelowViewport()) {
        target = lower;
    } else {
        target = clamped();
    }
    // The anchors sit at the viewport's middle, so its centre is subtracted from the target.
    _stickyElement->SetAnchoredPosition({0.0f, target - (bottom + view.height * 0.5f)});
}

// Does nothing when no element is pinned, so it may be called at any time.
void StickyScrollView::DetachStickyElement() {
    if (!_stickyElement) {
        return;
    }
    CanvasRect& element = *_stickyElement;
    SceneObject& placeholder = _placeholder->Object();
    // Read before the placeholder leaves the content, because this is where the element has to
    // return, even if siblings were added or removed meanwhile.
    const int index = placeholder.SiblingIndex();
    placeholder.SetParent(&_viewport->Object(), SceneObject::Keep::LocalPose);
    placeholder.SetActive(false);
    element.Object().SetParent(&_content->Object(), SceneObject::Keep::WorldPose);
    element.Object().SetSiblingIndex(index);
    if (auto* hint = element.Object().GetComponent<LayoutHint>()) {
        hint->ignoresLayout = false;
    }
    if (_csf) {
        _csf->SetEnabled(_csfWasEnabled);
    }
    if (_arf) {
        _arf->SetEnabled(_arfWasEnabled);
    }
    // Comes after the reparenting, which keeps the world pose and so changes the local values;
    // restoring earlier would be undone.
    _savedRT.Restore(element);
    if (_detachCallback) {
        _detachCallback();
    }
    _stickyElement = {};
}

// Needs the placeholder in the content, so it does nothing while no element is pinned.
void StickyScrollView::SnapToStickedElement() {
    if (!_placeholder || !_content || _placeholder->Object().Parent() != &_content->Object()) {
        return;
    }
    // Brings the layout up to date first, so that the slot's position is current when it is read.
    _content->UpdateLayout();
    const Transform& scroll = GetTransform();
    const Vec3 content = scroll.InverseTransformPoint(_content->GetTransform().Position());
    const Vec3 slot = scroll.InverseTransformPoint(_placeholder->GetTransform().Position());
    // The difference does not depend on the current scroll: with the slot 400 below the content's
    // origin, the content is set to y = 400 wherever it was before.
    _content->SetAnchoredPosition(Vec2(content - slot));
}

} // namespace tolvane
