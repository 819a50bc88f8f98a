/*
 * Moves the content by writing its anchored position: a drag sets it straight from the pointer,
 * while wheel notches and the speed left over from a drag are stored and played out frame by
 * frame. The late frame step settles the layout, then measures the drag speed or glides, then
 * places the thumb and reports a change. Positions are judged against the range from Limits, whose
 * upper end is normalized 0, so the content moves left and down as the normalized value grows.
 */
#include "engine/canvas/ScrollArea.h"

#include "engine/canvas/Visual.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace tolvane {

namespace {

// A factor on the speed of inertia: 600 units a second have become 60 after one second, at any
// frame rate.
constexpr float SpeedKeptPerSecond = 0.1f;
constexpr float SpringSeconds = 0.09f;
constexpr float RestSpeed = 2.0f;     // canvas units a second
constexpr float WheelRate = 18.0f;    // 1/s
constexpr float VelocityRate = 15.0f; // 1/s; how fast the measured speed follows a drag
constexpr float SmallestThumb = 0.08f;

/// How far a content follows a pointer beyond its end: less and less, and never a whole viewport.
Vec2 Stretched(Vec2 excess, Vec2 viewSize) {
    // With a viewport of 400, a pull of 200 beyond the end gives 200 * 400 / (200 + 800) = 80, and
    // one of 800 gives 200. The lower bound of 1 prevents 0 / 0 in a viewport without size.
    return excess * viewSize / (glm::abs(excess) + glm::max(viewSize * 2.0f, 1.0f));
}

} // namespace

Vec2 ScrollArea::NormalizedPosition() const {
    if (!content) {
        return Vec2(0.0f);
    }
    const Rect limits = Limits();
    // Counted down from the upper limit: with 600 units of overflow, a content 150 below that
    // limit is at 0.25. The result leaves 0 to 1 while the content is pulled beyond an end.
    const Vec2 travelled = limits.Max() - content->AnchoredPosition();
    return {limits.width > 0.0f ? travelled.x / limits.width : 0.0f,
            limits.height > 0.0f ? travelled.y / limits.height : 0.0f};
}

void ScrollArea::SetNormalizedPosition(Vec2 position) {
    if (!content) {
        return;
    }
    // Limits reads the content's size, so the layout has to be current first. ValueChanged is left
    // to the next late frame, which notices the new position.
    content->UpdateLayout();
    StopMovement();
    const Rect limits = Limits();
    content->SetAnchoredPosition(
        glm::mix(content->AnchoredPosition(), limits.Max() - position * limits.Size(), Axes()));
}

void ScrollArea::StopMovement() {
    _motion.velocity = Vec2(0.0f);
    _motion.wheelTravel = Vec2(0.0f);
}

CanvasRect& ScrollArea::Viewport() const {
    return viewport ? *viewport : GetRect();
}

void ScrollArea::OnInitializePotentialDrag(const CanvasPointer&) {
    StopMovement();
}

void ScrollArea::OnBeginDrag(const CanvasPointer& pointer) {
    // The first pointer keeps the drag until it ends; OnDrag and OnEndDrag ignore others by their
    // id.
    if (content && !_motion.dragPointer) {
        _motion.dragPointer = pointer.id;
        _motion.dragStart = content->AnchoredPosition();
    }
}

void ScrollArea::OnDrag(const CanvasPointer& pointer) {
    if (!content || _motion.dragPointer != pointer.id) {
        return;
    }
    const CanvasRect& view = Viewport();
    // Taken from the start of the drag instead of the last event, so rounding and the stretch at
    // the ends don't add up over many events.
    const Vec2 pulled =
        _motion.dragStart + view.ScreenToLocal(pointer.position) - view.ScreenToLocal(pointer.pressPosition);
    const Rect limits = Limits();
    const Vec2 allowed = glm::clamp(pulled, limits.Min(), limits.Max());
    content->SetAnchoredPosition(
        glm::mix(_motion.dragStart, allowed + Stretched(pulled - allowed, view.Size()), Axes()));
}

void ScrollArea::OnEndDrag(const CanvasPointer& pointer) {
    if (_motion.dragPointer == pointer.id) {
        _motion.dragPointer.reset();
    }
}

void ScrollArea::OnWheel(const CanvasPointer& pointer) {
    // Most wheels turn one way only, so that way also moves a row.
    const Vec2 notches = vertical ? -pointer.scroll : Vec2(pointer.scroll.y - pointer.scroll.x, 0.0f);
    _motion.velocity = Vec2(0.0f);
    _motion.wheelTravel += notches * wheelStep * Axes();
}

void ScrollArea::OnLateFrame() {
    const float deltaTime = Time::UnscaledDelta();
    if (!content || deltaTime <= 0.0f) {
        return;
    }
    if (content->NeedsLayout()) {
        content->UpdateLayout();
    }
    if (_motion.dragPointer) {
        // Measured against the position of the previous late frame, so lastPosition may be updated
        // only after this. A pointer held still lets the speed sink towards zero, and a release
        // then doesn't fling the content.
        const Vec2 velocity = (content->AnchoredPosition() - _motion.lastPosition) / deltaTime;
        _motion.velocity = math::Lerp(_motion.velocity, velocity, VelocityRate * deltaTime);
    } else {
        Glide(deltaTime);
    }
    ShowThumb();
    if (content->AnchoredPosition() != _motion.lastPosition) {
        _motion.lastPosition = content->AnchoredPosition();
        ValueChanged(NormalizedPosition());
    }
}

void ScrollArea::OnDisable() {
    // Otherwise a drag cut off here would still own the content when the area is enabled again,
    // and would lock out other pointers.
    _motion.dragPointer.reset();
    StopMovement();
    CanvasElement::OnDisable();
}

Vec2 ScrollArea::Axes() const {
    return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
}

// The anchored positions at which the content covers the viewport. One that is too small rests where its pivot says.
Rect ScrollArea::Limits() const {
    const Rect view = Viewport().LocalRect();
    const Vec2 size = content->Size();
    const Vec2 cornerAtZero =
        Vec2(content->GetTransform().LocalPosition()) + content->LocalRect().Min() - content->AnchoredPosition();
    // Where the content's lower left corner meets the viewport's, moved up by the pivot's share of
    // spare room: a content of 300 in a view of 400 with pivot 1 rests 100 further. With no
    // overflow, both limits coincide. The content must be set.
    const Vec2 highest = view.Min() + glm::max(view.Size() - size, 0.0f) * content->Pivot() - cornerAtZero;
    return Rect::FromMinMax(highest - glm::max(size - view.Size(), 0.0f), highest);
}

void ScrollArea::Glide(float deltaTime) {
    const Rect limits = Limits();
    Vec2 position = content->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
        if (Axes()[i] == 0.0f) {
            continue;
        }
        const auto allowed = [&](float value) { return math::Clamp(value, limits.Min()[i], limits.Max()[i]); };
        float& velocity = _motion.velocity[i];
        float& wheelTravel = _motion.wheelTravel[i];
        // One of three movements runs on each axis: the spring back from beyond an end, then wheel
        // travel, then inertia. Inertia may overshoot an end, and the spring takes over its speed.
        if (std::abs(position[i] - allowed(position[i])) > 0.1f) {
            position[i] = math::SmoothDamp(position[i], allowed(position[i]), velocity, SpringSeconds, deltaTime);
        } else if (std::abs(wheelTravel) > 0.1f) {
            // Travel beyond the end is dropped, so the wheel never stretches the content. At 60
            // frames a second a step is 18 / 60 = 0.3 of the rest: 120 units give 36, then 25.2.
            wheelTravel = allowed(position[i] + wheelTravel) - position[i];
            const float step = wheelTravel * math::Clamp01(WheelRate * deltaTime);
            position[i] += step;
            wheelTravel -= step;
        } else {
            velocity = std::abs(velocity) < RestSpeed ? 0.0f : velocity * std::pow(SpeedKeptPerSecond, deltaTime);
            position[i] += velocity * deltaTime;
        }
    }
    content->SetAnchoredPosition(position);
}

void ScrollArea::ShowThumb() {
    if (!thumb) {
        return;
    }
    const int i = vertical ? 1 : 0;
    const float share = math::Clamp(Viewport().Size()[i] / std::max(content->Size()[i], 1.0f), SmallestThumb, 1.0f);
    Vec2 min = thumb->AnchorMin();
    Vec2 max = thumb->AnchorMax();
    // With 400 of 1000 units visible and a position of 0.25, the thumb spans 0.15 to 0.55.
    // Clamping holds it on its track while the content is overpulled.
    min[i] = math::Clamp01(NormalizedPosition()[i]) * (1.0f - share);
    max[i] = min[i] + share;
    thumb->SetAnchors(min, max);
    if (Visual* visual = thumb->GetCompanions().visual) {
        visual->opacity = share < 1.0f ? 1.0f : 0.0f;
    }
}

} // namespace tolvane
