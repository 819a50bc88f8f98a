#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class Camera;

/// Keeps its object, such as a coin's countdown, turned to the camera after everything has moved.
class BillboardToCamera final : public Component {
public:
    Ref<Camera> targetCamera; // the main camera when empty
    bool lockYAxis = false;   // stays upright and only turns about the vertical

    /// After the camera rigs, which move in the late frame too.
    int ExecutionOrder() const override { return 100; }

private:
    void OnLateFrame() override;
    Transform* CameraTransform();

    Transient<Ref<Transform>> _camera;
};

} // namespace tolvane
