#include "gameplay/gold/BillboardToCamera.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tolvane {

Transform* BillboardToCamera::CameraTransform() {
    if (_camera) {
        return _camera.Get();
    }
    if (!targetCamera) {
        targetCamera = Camera::Main();
    }
    if (targetCamera) {
        _camera = &targetCamera->GetTransform();
    }
    return _camera.Get();
}

void BillboardToCamera::OnEnable() {
    _holdsCanvas = Object().GetComponentInChildren<Canvas>(Include::Inactive) != nullptr;
}

void BillboardToCamera::OnLateFrame() {
    const Transform* const camera = CameraTransform();
    if (!camera) {
        return;
    }
    Transform& self = GetTransform();
    // It faces the camera anew each frame, so one that no camera can draw may as well wait until one can. A canvas is
    // drawn to the far clip whatever its layer, so one that holds a canvas waits only while it is behind every camera.
    const bool mayBeDrawn = _holdsCanvas ? Camera::AnyMayFace(self.Position(), ShownWithin)
                                         : Camera::AnyMayShow(self.Position(), ShownWithin, Object().Layer());
    if (!mayBeDrawn) {
        return;
    }
    if (!lockYAxis) {
        self.SetRotation(math::LookRotation(camera->Forward(), camera->Up()));
        return;
    }
    const Vec3 away = math::Flat(self.Position() - camera->Position());
    if (math::LengthSquared(away) >= 1e-4f) {
        self.SetRotation(math::LookRotation(away, math::Up));
    }
}

} // namespace tolvane
