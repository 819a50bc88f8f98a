#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "engine/scene/Component.h"

namespace tolvane {

class CanvasRect;

/// The stick that walks the character: the knob follows the finger within `radius` of the background's centre, and
/// springs back on release.
class ScreenJoystick final : public Component, public IPressHandler, public IDragHandler {
public:
    Ref<CanvasRect> background;
    Ref<CanvasRect> knob;
    float radius = 100.0f; // canvas units

    /// Each axis in -1..1, at most 1 long.
    Vec2 Value() const { return _value; }

    void OnPointerDown(const CanvasPointer& pointer) override { OnDrag(pointer); }
    void OnPointerUp(const CanvasPointer&) override { Rest(); }
    void OnDrag(const CanvasPointer& pointer) override;

private:
    void OnDisable() override { Rest(); }
    void Rest();

    Vec2 _value{0.0f};
};

} // namespace tolvane
