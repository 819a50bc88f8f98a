/*
 * Turns a wheel image by the finger's change of angle about its pivot and reports the result as a
 * share of the maximum angle. The relay's events only record the touch; OnLateFrame applies it.
 * The input is taken before the wheel moves, so it trails the drawn angle by one frame.
 */
#include "vehicles/physics/Vexo_UI_SteeringWheelController.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/PointerRelay.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

float AngleFromUp(Vec2 offset) {
    return math::Angle(math::Up, Vec3(offset, 0.0f));
}

} // namespace

void Vexo_UI_SteeringWheelController::OnCreate() {
    _hasImage = Object().GetComponent<CanvasImage>() != nullptr;
    auto* relay = Object().GetComponent<PointerRelay>();
    if (_hasImage && relay) {
        relay->PointerDown.Add(this, &Vexo_UI_SteeringWheelController::Grab);
        relay->Dragged.Add(this, [this](const CanvasPointer& pointer) { _touchPosition = pointer.position; });
        // On the lift, not at the end of a drag: a mere tap has none, and would leave the wheel held.
        relay->PointerUp.Add(this, [this](const CanvasPointer&) { _pressed = false; });
    }
}

void Vexo_UI_SteeringWheelController::Grab(const CanvasPointer& pointer) {
    _pressed = true;
    _touchPosition = pointer.position;
    // Measured afresh on each grab, else the first turn would count from where the last grip ended
    // and the wheel would jump.
    _lastFingerAngle = AngleFromUp(FingerOffset());
}

void Vexo_UI_SteeringWheelController::Release() {
    _pressed = false;
    input = 0.0f;
}

void Vexo_UI_SteeringWheelController::OnLateFrame() {
    if (!_hasImage) {
        return;
    }
    if (Settings().mobileController != Vexo_Settings::MobileController::SteeringWheel) {
        Object().SetActive(false);
        return;
    }
    // Rounded to hundredths: 100 of 270 degrees gives 0.37.
    input = static_cast<float>(math::RoundToInt(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100.0f)) / 100.0f;
    if (_pressed) {
        FollowFinger();
    } else {
        SpinBack();
    }
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -steeringWheelAngle});
}

void Vexo_UI_SteeringWheelController::FollowFinger() {
    const Vec2 offset = FingerOffset();
    const float fingerAngle = AngleFromUp(offset);
    // The finger's angle is stored even inside the dead zone, so that leaving it causes no jump.
    const float turn = fingerAngle - std::exchange(_lastFingerAngle, fingerAngle);
    if (glm::length(offset) > steeringWheelCenterDeadZoneRadius) {
        // The angle from up has no sign, so the side decides: clockwise from 30 to 40 on the right
        // is +10, and from 40 to 30 on the left is -10, negated to +10.
        steeringWheelAngle += offset.x > 0.0f ? turn : -turn;
    }
    steeringWheelAngle =
        math::Clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
}

void Vexo_UI_SteeringWheelController::SpinBack() {
    // At a speed of 20, a frame of 0.02 s takes off 40 degrees, and anything under 20 degrees goes
    // straight to 0.
    const bool nearlyStraight = std::abs(steeringWheelAngle) < std::abs(steeringWheelResetPosSpeed);
    const float step = steeringWheelResetPosSpeed * Time::Delta() * 100.0f;
    steeringWheelAngle = nearlyStraight ? 0.0f : math::MoveTowards(steeringWheelAngle, 0.0f, step);
}

Vec2 Vexo_UI_SteeringWheelController::FingerOffset() const {
    return _touchPosition - Vec2(GetTransform().Position());
}

} // namespace tolvane
