/*
 * Keeps a camera at a fixed distance from its target, placed by two angles. Drags and the
 * automatic turn only change the angles; OnLateFrame limits the vertical one and moves the camera.
 * The drag area finds the camera when it is created and forwards its drags.
 */
#include "garage/customizer/Vexo_ShowroomCamera.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

void Vexo_ShowroomCamera::OnDrag(const CanvasPointer& pointer) {
    // At the default speed, a drag of 50 units turns the camera 50 * 10 * 0.02 = 10 degrees.
    orbitX += pointer.delta.x * dragSpeed * 0.02f;
    // Canvas Y is up, so a drag upwards looks from lower down.
    orbitY -= pointer.delta.y * dragSpeed * 0.02f;
}

void Vexo_ShowroomCamera::OnLateFrame() {
    if (!target) {
        return;
    }
    if (orbitingNow) {
        orbitX += Time::Delta() * orbitSpeed;
    }
    if (orbitY < -360.0f) {
        orbitY += 360.0f;
    }
    if (orbitY > 360.0f) {
        orbitY -= 360.0f;
    }
    // Comes after the wrap: 370 first becomes 10 and stays, where clamping alone would give 35.
    orbitY = std::clamp(orbitY, minY, maxY);
    const Quat rotation = math::Euler(orbitY, orbitX, 0.0f);
    const Vec3 position = rotation * Vec3(0.0f, 0.0f, -distance) + target->Position();
    Transform& transform = GetTransform();
    if (smooth) {
        // Unscaled time keeps the easing going while game time is paused. A frame of 0.02 s covers
        // 0.2 of the way; from 0.1 s on, the clamp makes it land exactly.
        const float share = Time::UnscaledDelta() * 10.0f;
        transform.SetRotation(glm::slerp(transform.Rotation(), rotation, std::clamp(share, 0.0f, 1.0f)));
        transform.SetPosition(glm::mix(transform.Position(), position, std::clamp(share, 0.0f, 1.0f)));
    } else {
        transform.SetRotation(rotation);
        transform.SetPosition(position);
    }
}

void Vexo_UI_ShowroomCameraDrag::OnCreate() {
    showroomCamera = Scene::FindFirst<Vexo_ShowroomCamera>();
}

void Vexo_UI_ShowroomCameraDrag::OnDrag(const CanvasPointer& pointer) {
    if (showroomCamera) {
        showroomCamera->OnDrag(pointer);
    }
}

} // namespace tolvane
