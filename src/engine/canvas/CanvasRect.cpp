/*
 * Turns anchors, pivot and size delta into a Transform position, and reads a position that someone
 * else wrote back into them. The setters that change something end in `Place`, which writes the
 * Transform and, when the size has changed, places the children again and makes the layout stale.
 * Changes from outside the setters leave marks that climb to the ancestors, and `RefreshIfMoved`
 * catches up with them. Layouts are made from a `LayoutRoot` downwards, all widths before any
 * height.
 */
#include "engine/canvas/CanvasRect.h"

#include "engine/canvas/AspectFitter.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ClipMask.h"
#include "engine/canvas/Control.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/SizeFitter.h"
#include "engine/canvas/TreeField.h"
#include "engine/core/FrameWork.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

namespace {

// The first enabled element of a type keeps the slot. One element may fill several slots, since
// each type is tried separately.
template <class T>
void Note(T*& slot, CanvasElement& element) {
    slot = slot ? slot : dynamic_cast<T*>(&element);
}

} // namespace

// While the Transform still holds what `Place` wrote, the stored value is returned as it was set,
// free of rounding. Otherwise it is derived: with an anchor point at (-100, -50) and the Transform
// moved to (-70, -20), the result is (30, 30).
Vec2 CanvasRect::AnchoredPosition() const {
    const Vec2 position(GetTransform().LocalPosition());
    return position == _placedAt ? _anchoredPosition : position - AnchorPoint();
}

void CanvasRect::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, because a moved Transform is measured from the old anchor
    // point.
    const Vec2 position = AnchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    SetAnchoredPosition(position);
}

void CanvasRect::SetPivot(Vec2 pivot) {
    if (pivot == _pivot) {
        return;
    }
    const Vec2 position = AnchoredPosition();
    _pivot = pivot;
    _cache.size = Vec2(-1.0f); // the children hang from the pivot, so they are placed anew as after a resize
    SetAnchoredPosition(position);
}

void CanvasRect::SetSizeDelta(Vec2 sizeDelta) {
    _sizeDelta = sizeDelta;
    SetAnchoredPosition(AnchoredPosition());
}

void CanvasRect::SetAnchoredPosition(Vec2 position) {
    _anchoredPosition = position;
    Place();
}

Vec2 CanvasRect::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

Vec2 CanvasRect::OffsetMax() const {
    return OffsetMin() + _sizeDelta;
}

void CanvasRect::SetOffsetMin(Vec2 offset) {
    SetOffsets(offset, OffsetMax());
}

void CanvasRect::SetOffsetMax(Vec2 offset) {
    SetOffsets(OffsetMin(), offset);
}

Vec2 CanvasRect::Size() const {
    return _anchorMin == _anchorMax ? _sizeDelta : SizeIn(ParentBox());
}

Vec2 CanvasRect::SizeIn(const Rect& parent) const {
    return _anchorMin == _anchorMax ? _sizeDelta : parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
}

void CanvasRect::SetLength(Axis axis, float length) {
    const int i = static_cast<int>(axis);
    Vec2 sizeDelta = _sizeDelta;
    // The inverse of `SizeIn`: for a length of 300 in a parent 400 wide, with anchors at 0.25 and
    // 0.75, the anchors span 200 and the delta becomes 100.
    sizeDelta[i] = length - ParentBox().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

void CanvasRect::Stretch(float inset) {
    _anchorMin = Vec2(0.0f);
    _anchorMax = Vec2(1.0f);
    SetOffsets(Vec2(inset), Vec2(-inset));
}

Rect CanvasRect::LocalRect() const {
    const Vec2 size = Size();
    return {-size.x * _pivot.x, -size.y * _pivot.y, size.x, size.y};
}

std::array<Vec3, 4> CanvasRect::WorldCorners() const {
    const Rect box = LocalRect();
    const Mat4 toWorld = GetTransform().Matrix();
    const auto corner = [&toWorld](float x, float y) { return math::TransformPoint(toWorld, {x, y, 0.0f}); };
    return {corner(box.x, box.y), corner(box.x, box.Max().y), corner(box.Max().x, box.Max().y),
            corner(box.Max().x, box.y)};
}

Rect CanvasRect::ScreenRect() const {
    const auto [a, b, c, d] = WorldCorners();
    return Rect::FromMinMax(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)));
}

// Subtracts the pivot's place on the screen, then undoes rotation and scale with the matrix's
// upper 2x2 part; depth plays no role.
Vec2 CanvasRect::ScreenToLocal(Vec2 screenPoint) const {
    const Mat4 toWorld = GetTransform().Matrix();
    const glm::mat2 basis(toWorld);
    // A rectangle that is scaled to nothing has all its points at the pivot.
    return glm::determinant(basis) == 0.0f ? Vec2(0.0f) : glm::inverse(basis) * (screenPoint - Vec2(toWorld[3]));
}

CanvasRect* CanvasRect::FindParentRect() const {
    _cache.parentVersion = SceneObject::HierarchyVersion();
    // Only the direct parent object is asked. A null answer is kept too, until the hierarchy's
    // version changes.
    _cache.parent = Object().Parent() ? Object().Parent()->GetComponent<CanvasRect>() : nullptr;
    return _cache.parent;
}

const CanvasRect::Companions& CanvasRect::ScanCompanions() const {
    Companions& found = _cache.companions;
    const auto components = Object().Components();
    _cache.scannedComponents = components.size();
    found.layoutSources.clear();
    // Sets all the slots back to null but hands the emptied vector on, so its memory is used
    // again.
    found = {.layoutSources = std::move(found.layoutSources)};
    for (const auto& component : components) {
        auto* element = dynamic_cast<CanvasElement*>(&*component);
        if (!element || !element->IsEnabled()) {
            // For a component that is no CanvasElement, `element` is null and so is the cast,
            // which leaves the flag alone.
            found.hasDisabledCanvas |= dynamic_cast<Canvas*>(element) != nullptr;
            continue;
        }
        Note(found.canvas, *element);
        Note(found.visual, *element);
        Note(found.group, *element);
        Note(found.mask, *element);
        Note(found.control, *element);
        Note(found.layout, *element);
        Note(found.sizeFitter, *element);
        Note(found.aspectFitter, *element);
        if (auto* source = dynamic_cast<LayoutSource*>(element)) {
            found.layoutSources.push_back(source);
        }
    }
    return found;
}

void CanvasRect::InvalidateLayout() {
    CanvasRect& root = LayoutRoot();
    root._cache.needsLayout = true;
    root.Mark();
}

void CanvasRect::Mark() {
    // Stops at the first marked rectangle, relying on its ancestors being marked already. Taking a
    // parent's mark but leaving a child's would keep later changes below that child from reaching
    // the top.
    for (CanvasRect* rect = this; rect && !rect->_cache.isMarked; rect = rect->ParentRect()) {
        rect->_cache.isMarked = true;
    }
}

void CanvasRect::OnTransformMoved() {
    // What this rectangle wrote itself is where it was placed; only someone else's move must be caught up with.
    if (Vec2(GetTransform().LocalPosition()) != _placedAt) {
        Mark();
    }
}

void CanvasRect::UpdateLayout() {
    const FrameWork::Timed laying(FrameWork::Kind::LayoutMade);
    CanvasRect& root = LayoutRoot();
    root.Arrange(Axis::Horizontal);
    root.Arrange(Axis::Vertical);
}

void CanvasRect::Refresh() {
    // Not idle: the getter takes in a Transform moved from outside, and the setter stores that and
    // places the rectangle in the parent's present box.
    SetAnchoredPosition(AnchoredPosition());
}

void CanvasRect::RefreshIfMoved() {
    // A parent places its children again whenever its size or pivot changes, and every setter here places at once;
    // what is left is a parent that changed unseen, as one does while inactive, and a Transform moved from outside.
    const CanvasRect* parent = ParentRect();
    const bool isInPlace =
        _cache.isPlaced && _cache.placedIn == parent &&
        (!parent || (parent->_cache.size == _cache.parentSize && parent->_pivot == _cache.parentPivot)) &&
        Vec2(GetTransform().LocalPosition()) == _placedAt;
    if (!isInPlace) {
        Refresh();
    }
}

void CanvasRect::FindChildren() {
    _cache.childrenVersion = SceneObject::HierarchyVersion();
    _cache.children.clear();
    for (const SceneObject* child : Object().Children()) {
        if (CanvasRect* rect = child->GetComponent<CanvasRect>()) {
            _cache.children.push_back(rect);
        }
    }
}

void CanvasRect::OnEnable() {
    // Moved from outside, as tweens do, a rectangle must learn where it now stands before its parent next changes.
    GetTransform().LocalPositionChanged.Add(this, &CanvasRect::OnTransformMoved);
    // Also marks the branch, so that moves made while nobody listened are caught up with.
    OnCompanionsChanged();
}

void CanvasRect::OnDisable() {
    GetTransform().LocalPositionChanged.Remove(this);
    OnCompanionsChanged();
}

void CanvasRect::OnChildrenChanged() {
    TreeChanges::Note();
    Mark();
    if (GetCompanions().layout) {
        InvalidateLayout();
    }
}

void CanvasRect::OnParentChanged() {
    TreeChanges::Note();
    Mark();
    Refresh();
}

void CanvasRect::OnCompanionsChanged() {
    TreeChanges::Note();
    // Enabling or disabling a component leaves their number unchanged, so the count alone would
    // not show that the companions are stale.
    _cache.scannedComponents = 0;
    Mark();
    InvalidateLayout();
}

Rect CanvasRect::ParentBox() const {
    const CanvasRect* parent = ParentRect();
    return parent ? parent->LocalRect() : Rect{};
}

Vec2 CanvasRect::AnchorPointIn(const Rect& parent) const {
    // The point between the anchors at the pivot's fraction: in a parent from -100 to 100, anchors
    // 0 and 1 with pivot 0.25 give -50.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void CanvasRect::SetOffsets(Vec2 min, Vec2 max) {
    // For corners at offsets (10, 20) and (110, 60), the delta is (100, 40), and a centred pivot
    // puts the anchored position at (60, 40).
    _sizeDelta = max - min;
    SetAnchoredPosition(min + _sizeDelta * _pivot);
}

void CanvasRect::Place() {
    Transform& transform = GetTransform();
    const Rect parent = ParentBox();
    _cache.placedIn = ParentRect();
    _cache.parentSize = _cache.placedIn ? _cache.placedIn->_cache.size : Vec2(-1.0f);
    _cache.parentPivot = _cache.placedIn ? _cache.placedIn->_pivot : Vec2(0.0f);
    _cache.isPlaced = true;
    // Set before the Transform is written, since `OnTransformMoved` compares with it to tell this
    // write from someone else's.
    _placedAt = AnchorPointIn(parent) + _anchoredPosition;
    if (Vec2(transform.LocalPosition()) != _placedAt) {
        transform.SetLocalPosition({_placedAt, transform.LocalPosition().z});
    }
    if (const Vec2 size = SizeIn(parent); size != _cache.size) {
        // Stored before the children are refreshed, because each child records it as its
        // `parentSize`. The descent ends at children whose own size stays the same.
        _cache.size = size;
        InvalidateLayout();
        for (CanvasRect* child : Children()) {
            child->Refresh();
        }
    }
}

CanvasRect& CanvasRect::LayoutRoot() {
    CanvasRect* parent = ParentRect();
    // What counts is the parent's layout group, not this rectangle's own. For a row inside a
    // column inside a plain panel, the root is the column.
    return parent && parent->GetCompanions().layout ? parent->LayoutRoot() : *this;
}

void CanvasRect::Arrange(Axis axis) {
    // Fitted first, so that the group shares out the final length; the children follow once the
    // group has dealt with them.
    Fit(axis);
    if (LayoutGroup* group = GetCompanions().layout) {
        group->Arrange(axis);
    }
    for (CanvasRect* child : Children()) {
        if (child->Object().IsActive()) {
            child->Arrange(axis);
        }
    }
    // Cleared after the children in the last pass, which also drops the flags that resizing raised
    // on this rectangle during the pass.
    if (axis == Axis::Vertical) {
        _cache.needsLayout = false;
    }
}

void CanvasRect::Fit(Axis axis) {
    const Companions& companions = GetCompanions();
    const CanvasRect* parent = ParentRect();
    // The parent's group decides this length, so a fitter here would work against it.
    if (parent && parent->GetCompanions().layout && !layout::IsIgnored(*this)) {
        return;
    }
    const SizeFitter* fitter = companions.sizeFitter;
    if (fitter && (axis == Axis::Horizontal ? fitter->fitsWidth : fitter->fitsHeight)) {
        SetLength(axis, layout::PreferredLength(*this, axis));
    }
    if (companions.aspectFitter) {
        // `Size()` already includes what the size fitter set above, so with both present the
        // aspect fitter has the last word.
        SetLength(axis, companions.aspectFitter->FittedSize(Size(), ParentBox().Size())[static_cast<int>(axis)]);
    }
}

} // namespace tolvane
