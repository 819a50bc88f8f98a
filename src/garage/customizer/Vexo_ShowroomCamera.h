#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// The package showroom's camera: orbits its target, turning slowly by itself, and follows drags.
class Vexo_ShowroomCamera final : public Vexo_Core {
public:
    Ref<Transform> target;
    float distance = 8.0f; // m
    bool orbitingNow = true;
    float orbitSpeed = 5.0f; // degrees a second
    bool smooth = true;
    float minY = 5.0f; // degrees
    float maxY = 35.0f;
    float dragSpeed = 10.0f;
    float orbitX = 0.0f; // degrees
    float orbitY = 0.0f;

    void OnDrag(const CanvasPointer& pointer);
    void ToggleAutoRotation(bool state) { orbitingNow = state; }

private:
    void OnLateFrame() override;
};

/// The area of the package canvas that turns the showroom camera by dragging.
class Vexo_UI_ShowroomCameraDrag final : public Vexo_Core, public IDragHandler {
public:
    Ref<Vexo_ShowroomCamera> showroomCamera;

    void OnDrag(const CanvasPointer& pointer) override;

private:
    void OnCreate() override;
};

} // namespace tolvane
