#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "engine/scene/Component.h"

namespace tolvane {

class CanvasRect;

/// An on-screen stick. Its handle follows the finger within the background's circle.
class Vexo_UI_Joystick final : public Component, public IPressHandler, public IDragHandler {
public:
    Ref<CanvasRect> backgroundSprite;
    Ref<CanvasRect> handleSprite;
    Vec2 inputVector; // at most 1 long

    float InputHorizontal() const { return inputVector.x; }
    float InputVertical() const { return inputVector.y; }

    void OnDrag(const CanvasPointer& pointer) override;
    void OnPointerUp(const CanvasPointer&) override { Center(); }

private:
    void OnEnable() override { Center(); }
    void OnDisable() override { Center(); }

    void Center();
};

} // namespace tolvane
