#include "vehicles/physics/Vexo_UI_Joystick.h"

#include "engine/canvas/CanvasRect.h"

namespace tolvane {

void Vexo_UI_Joystick::OnDrag(const CanvasPointer& pointer) {
    // In the background's own units, so that the handle stays under the finger at any size of the screen.
    const Vec2 offset = backgroundSprite->ScreenToLocal(pointer.position) - backgroundSprite->LocalRect().Center();
    const float radius = backgroundSprite->Size().x / 2.0f;
    inputVector = radius > 0.001f ? math::ClampLength(offset / radius, 1.0f) : Vec2(0.0f);
    if (handleSprite) {
        handleSprite->SetAnchoredPosition(inputVector * radius);
    }
}

void Vexo_UI_Joystick::Center() {
    inputVector = {};
    if (handleSprite) {
        handleSprite->SetAnchoredPosition({});
    }
}

} // namespace tolvane
