#pragma once

#include "engine/math/Math.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

struct CanvasPointer;

/// An on-screen wheel that a finger turns about its pivot, and that spins back when let go. Its object needs a
/// `CanvasImage` and a `PointerRelay`; it switches itself off in every other touch layout.
class Vexo_UI_SteeringWheelController final : public Vexo_Core {
public:
    float steeringWheelMaximumsteerAngle = 270.0f;  // degrees
    float steeringWheelResetPosSpeed = 20.0f;       // hundreds of degrees a second
    float steeringWheelCenterDeadZoneRadius = 5.0f; // pixels

    float input = 0.0f;              // -1..1, in hundredths
    float steeringWheelAngle = 0.0f; // degrees, clockwise

private:
    void OnCreate() override;
    void OnEnable() override { Release(); }
    void OnLateFrame() override;
    void OnDisable() override { Release(); }

    void Grab(const CanvasPointer& pointer);
    void Release();
    void FollowFinger();
    void SpinBack();
    Vec2 FingerOffset() const;

    bool _hasImage = false;
    bool _pressed = false;
    Vec2 _touchPosition;
    float _lastFingerAngle = 0.0f; // from straight up, to either side
};

} // namespace tolvane
