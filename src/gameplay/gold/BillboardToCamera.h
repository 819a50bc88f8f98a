#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class Camera;

/// Keeps its object, such as a coin's countdown, turned to the camera after everything has moved.
class BillboardToCamera final : public Component {
public:
    Ref<Camera> targetCamera; // the main camera when empty
    bool lockYAxis = false;   // stays upright and only turns about the vertical

    /// m from its origin to the furthest part of what it holds, and what the camera may move after it has turned.
    static constexpr float ShownWithin = 10.0f;

    /// After the camera rigs, which move in the late frame too.
    int ExecutionOrder() const override { return 100; }

private:
    void OnEnable() override;
    void OnLateFrame() override;
    Transform* CameraTransform();

    Transient<Ref<Transform>> _camera;
    bool _holdsCanvas = false; // found on enabling
};

} // namespace tolvane
