/*
 * Makes objects into canvases and carries out the placing, sizing and arranging steps that
 * `Node`'s chained calls hand on to `Box`. Placing and sizing act on `_object`, while children and
 * groups go to `_inside`, a separate object in a view. A length can be held by the rectangle, a
 * `LayoutHint` and a `SizeFitter` at once, so fixing it has to settle them together. Steps run at
 * once, so the order of a chain matters.
 */
#include "content/screens/Kit.h"

#include "engine/canvas/ClipMask.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/SizeFitter.h"

#include <stdexcept>

namespace tolvane::kit {

namespace {

/// The first component of a class in an object, depth first, that passes a test.
template <class C, class Test>
C* FindInside(SceneObject& object, const Test& test) {
    if (const Ref<C> own = object.GetComponent<C>(); own && test(*own)) {
        return own.Get();
    }
    for (SceneObject* child : object.Children()) {
        if (C* found = FindInside<C>(*child, test)) {
            return found;
        }
    }
    return nullptr;
}

template <class C>
C& Required(C* part, const SceneObject& object, std::string_view what) {
    if (!part) {
        throw std::logic_error(fmt::format("'{}' has no {}.", object.Name(), what));
    }
    return *part;
}

// Clears one side only and leaves the fitter in place. `FitContent` returns early when it finds a
// fitter, so a later `AsRow` does not bring the fit back.
void StopFitting(SceneObject& object, Axis axis) {
    if (const Ref<SizeFitter> fitter = object.GetComponent<SizeFitter>()) {
        (axis == Axis::Horizontal ? fitter->fitsWidth : fitter->fitsHeight) = false;
    }
}

/// A group starts out filling its parent; it gives that up when it is first sized or placed.
void StopFilling(CanvasRect& rect) {
    if (rect.AnchorMin() == BottomLeft && rect.AnchorMax() == TopRight && rect.SizeDelta() == Vec2(0.0f)) {
        rect.SetAnchors(Center, Center);
    }
}

} // namespace

Node<Canvas> ScreenCanvas(SceneObject& object, int sortOrder) {
    const Node<Canvas> canvas = Box(object).With<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->FitScreen();
    return canvas;
}

Node<Canvas> WorldCanvas(SceneObject& object, Vec2 size, float metresWide) {
    // A canvas that came alive before it knew its space would jump to the middle of the screen.
    const bool wasActive = object.IsActive();
    object.SetActive(false);
    const Node<Canvas> canvas = Box(object).With<Canvas>();
    canvas->space = Canvas::Space::World;
    object.SetActive(wasActive);
    canvas.GetRect().SetSizeDelta(size);
    // One scale for both axes keeps the proportions: 1000 x 500 units at 2 metres wide scale by
    // 0.002 and stand 1 metre high. `size.x` must not be zero.
    object.GetTransform().SetLocalScale(Vec3(metresWide / size.x));
    return canvas;
}

CanvasRect& Box::GetRect() const {
    return *With<CanvasRect>();
}

Node<CanvasRect> Box::Inside() const {
    return Box(*_inside).With<CanvasRect>();
}

Node<Label> Box::Caption() const {
    Label& label = Required(FindInside<Label>(*_object, [](const Label&) { return true; }), *_object, "text");
    return {Box(label.Object()), label};
}

Node<CanvasImage> Box::Symbol() const {
    const auto isIcon = [](const CanvasImage& image) { return image.sprite && image.sprite->icon != 0; };
    CanvasImage& image = Required(FindInside<CanvasImage>(*_object, isIcon), *_object, "icon");
    return {Box(image.Object()), image};
}

Visual& Box::Face() const {
    return Required(FindInside<Visual>(*_object, [](const Visual&) { return true; }), *_object, "image or text");
}

Node<CanvasRect> Box::Child(std::string_view name) const {
    return Box(_inside->AddChild(std::string(name))).With<CanvasRect>();
}

// A parent's group would go on positioning the child, so the child opts out. Without a group no
// hint is needed, and none is added.
void Box::LeaveLayout() const {
    const CanvasRect* parent = GetRect().ParentRect();
    if (parent && parent->Object().GetComponent<LayoutGroup>()) {
        With<LayoutHint>()->ignoresLayout = true;
    }
}

void Box::Place(Vec2 anchor, Vec2 margin) const {
    LeaveLayout();
    CanvasRect& rect = GetRect();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    // The pivot equals the anchor, so the margin is the gap between the two edges. It is negated
    // at the right and top: 20 at `TopRight` gives (-20, -20), and a negative margin sticks out of
    // the parent.
    rect.SetAnchoredPosition({anchor.x == 1.0f ? -margin.x : margin.x, anchor.y == 1.0f ? -margin.y : margin.y});
}

void Box::Stretch(const Insets& insets) const {
    LeaveLayout();
    StopFitting(*_object, Axis::Horizontal);
    StopFitting(*_object, Axis::Vertical);
    CanvasRect& rect = GetRect();
    rect.Stretch();
    rect.SetOffsetMin({insets.left, insets.bottom});
    rect.SetOffsetMax({-insets.right, -insets.top});
}

// The edge must be the middle of a side, as a corner would give anchors outside the parent. For
// `Top`, depth 240 and margin 10, the anchors run from (0, 1) to (1, 1), the size delta is (-20,
// 240) and the position (0, -10): a strip 10 in from the top and from both ends.
void Box::StretchAlong(Vec2 edge, float depth, float margin) const {
    Stretch({});
    const bool isLevel = edge.x == 0.5f;
    const Vec2 along = isLevel ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 1.0f);
    CanvasRect& rect = GetRect();
    rect.SetAnchors(edge - along * 0.5f, edge + along * 0.5f);
    rect.SetPivot(edge);
    rect.SetSizeDelta((1.0f - along) * depth - along * 2.0f * margin);
    rect.SetAnchoredPosition((Center - edge) * 2.0f * margin);
}

void Box::FixLength(Axis axis, float length) const {
    const int i = static_cast<int>(axis);
    LayoutHint& hint = *With<LayoutHint>();
    hint.minSize[i] = hint.preferredSize[i] = length;
    hint.flexibility[i] = 0.0f;
    StopFitting(*_object, axis);
    StopFilling(GetRect());
    GetRect().SetLength(axis, length);
}

void Box::SetMinimum(Axis axis, float length) const {
    const int i = static_cast<int>(axis);
    LayoutHint& hint = *With<LayoutHint>();
    hint.minSize[i] = length;
    if (hint.preferredSize[i] == length) {
        hint.preferredSize[i] = LayoutSource::NoOpinion; // no longer fixed
    }
    GetRect().InvalidateLayout();
}

// Works along the direction of the parent's stack and throws if the parent has none, so make the
// row or column first. A length fixed earlier along that direction is dropped.
void Box::SetFlexibility(float share) const {
    const CanvasRect* parent = GetRect().ParentRect();
    const int i =
        static_cast<int>(Required(parent->Object().GetComponent<StackLayout>(), *_object, "row or column").direction);
    LayoutHint& hint = *With<LayoutHint>();
    hint.flexibility[i] = share;
    // Equal shares give equal lengths only from an equal start.
    hint.minSize[i] = hint.preferredSize[i] = 0.0f;
}

void Box::MakeStack(Axis direction, float gap, float padding) const {
    StackLayout& stack = *Inside().With<StackLayout>();
    stack.direction = direction;
    stack.spacing = gap;
    stack.padding = {padding, padding, padding, padding};
    stack.stretchesAcross = direction == Axis::Vertical;
    // The content of a view or a scroll list is not the outer object, and what it holds must not
    // resize that outer one.
    if (_inside == _object) {
        FitContent();
    }
}

void Box::FitContent() const {
    if (_object->GetComponent<SizeFitter>()) {
        return;
    }
    const CanvasRect& rect = GetRect();
    const Ref<LayoutHint> hint = _object->GetComponent<LayoutHint>();
    // A side is free if its anchors meet and no preferred length is set. `Height` before `AsRow`
    // therefore keeps that side unfitted, and `Height` after it switches the fit off through
    // `StopFitting`.
    const auto isFree = [&](int i) {
        return rect.AnchorMin()[i] == rect.AnchorMax()[i] && (!hint || hint->preferredSize[i] < 0.0f);
    };
    SizeFitter& fitter = *With<SizeFitter>();
    fitter.fitsWidth = isFree(0);
    fitter.fitsHeight = isFree(1);
}

void Box::SetPadding(const Insets& padding) const {
    Required(_inside->GetComponent<LayoutGroup>(), *_object, "row, column or grid").padding = padding;
}

void Box::SetAlignment(Vec2 alignment) const {
    const Ref<LayoutGroup> group = _inside->GetComponent<LayoutGroup>();
    if (!group) {
        Caption()->EditStyle().alignment = alignment;
        return;
    }
    group->alignment = alignment;
    if (const Ref<StackLayout> stack = _inside->GetComponent<StackLayout>()) {
        stack->stretchesAcross = false;
    }
}

void Box::SetRadius(float radius) const {
    With<CanvasImage>()->look.cornerRadius = radius;
    if (const Ref<ClipMask> mask = _object->GetComponent<ClipMask>()) {
        mask->cornerRadius = radius;
    }
}

void Box::SetMask() const {
    const Ref<CanvasImage> image = _object->GetComponent<CanvasImage>();
    // Takes the radius as it is now. `SetRadius` updates an existing mask, so the two calls work
    // in either order.
    With<ClipMask>()->cornerRadius = image ? image->look.cornerRadius : 0.0f;
}

void Box::SetSortOrder(int order) const {
    Canvas& canvas = *With<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortOrder = order;
}

void Box::SetFontSize(float size) const {
    float& current = Caption()->EditStyle().size;
    if (SceneObject* icon = _object->GetComponent<Button>() ? _object->Find("Icon") : nullptr) {
        const Node<CanvasRect> rect = Box(*icon).With<CanvasRect>();
        // `current` refers to the style itself, so the icon is scaled before the size is
        // overwritten: going from 30 to 45 turns an icon of 40 into 60.
        const Vec2 grown = rect->Size() * size / current;
        rect.Size(grown.x, grown.y);
    }
    current = size;
}

void Box::SetTextShadow() const {
    Caption()->look.shadowColor = Color::Black.WithAlpha(0.6f);
}

} // namespace tolvane::kit
