/*
 * Answers questions about input by reading one shared DeviceState, which each call fetches anew;
 * nothing is stored here. The references and spans handed out point into that state, so what they
 * show changes with it. The two setters write their flag at once instead of queueing a change for
 * the next frame.
 */
#include "engine/input/Input.h"

#include "engine/input/internal/DeviceState.h"

namespace tolvane {

bool Input::IsKeyDown(std::string_view key) {
    return DeviceState::Current().Key(key).IsDown();
}

bool Input::WasKeyPressed(std::string_view key) {
    return DeviceState::Current().Key(key).pressed;
}

bool Input::WasKeyReleased(std::string_view key) {
    return DeviceState::Current().Key(key).released;
}

float Input::Value(std::string_view control) {
    return DeviceState::Current().At(control).value;
}

bool Input::IsDown(std::string_view control) {
    return DeviceState::Current().At(control).IsDown();
}

const Pointer& Input::Mouse() {
    return DeviceState::Current().mouse;
}

Vec2 Input::Scroll() {
    return {Value("mouse/scroll/x"), Value("mouse/scroll/y")};
}

std::span<const Pointer> Input::Touches() {
    return DeviceState::Current().touches;
}

const Pointer& Input::PrimaryPointer() {
    // A finger lifted in this frame is still in the list, so its `released` can be read here
    // before the mouse takes over.
    return Touches().empty() ? Mouse() : Touches().front();
}

std::span<const PointerEvent> Input::PointerEvents() {
    return DeviceState::Current().pointerEvents;
}

std::span<const Keystroke> Input::Keystrokes() {
    return DeviceState::Current().keystrokes;
}

void Input::CaptureKeyboard(bool captured) {
    DeviceState::Current().keyboardCaptured = captured;
}

bool Input::IsKeyboardCaptured() {
    return DeviceState::Current().keyboardCaptured;
}

bool Input::HasAccelerometer() {
    return DeviceState::Current().acceleration.has_value();
}

void Input::EnableAccelerometer(bool enabled) {
    DeviceState::Current().accelerometerEnabled = enabled;
}

bool Input::IsAccelerometerEnabled() {
    return DeviceState::Current().accelerometerEnabled;
}

Vec3 Input::Acceleration() {
    // Switching off only hides the last report, and before the first one there is nothing but zero
    // to give.
    return IsAccelerometerEnabled() ? DeviceState::Current().acceleration.value_or(math::Zero) : math::Zero;
}

} // namespace tolvane
