/*
 * Turns the finger's position into a knob position and a stick value.
 */
#include "gameplay/hud/ScreenJoystick.h"

#include "engine/canvas/CanvasRect.h"

namespace tolvane {

void ScreenJoystick::OnDrag(const CanvasPointer& pointer) {
    if (!background || !knob || radius <= 0.0f) {
        return;
    }
    const Vec2 point =
        math::ClampLength(background->ScreenToLocal(pointer.position) - background->LocalRect().Center(), radius);
    knob->SetAnchoredPosition(point);
    // With a radius of 100, a finger 250 right of the centre is clamped to (100, 0), giving (1,
    // 0).
    _value = point / radius;
}

void ScreenJoystick::Rest() {
    _value = Vec2(0.0f);
    if (knob) {
        knob->SetAnchoredPosition(Vec2(0.0f));
    }
}

} // namespace tolvane
