#pragma once

#include "engine/math/Math.h"

#include <span>
#include <string>
#include <string_view>

namespace tolvane {

/// The mouse (its left button) or one finger. Positions are pixels from the bottom left of the screen.
struct Pointer {
    static constexpr int MouseId = -1; // fingers have ids from 0 up

    int id = MouseId;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};      // movement in this frame
    bool down = false;     // held at the end of this frame's events
    bool pressed = false;  // went down in this frame
    bool released = false; // came up in this frame; a quick tap has both

    bool IsMouse() const { return id == MouseId; }
};

enum class PointerPhase { Down, Move, Up, Cancel };

/// One step of a pointer. The mouse also moves while it is up. `Cancel` ends a press without a click.
struct PointerEvent {
    int id = Pointer::MouseId;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position{0.0f};
};

/// What a text field needs: either a key going down (or repeating), or a piece of typed text.
struct Keystroke {
    std::string key;  // as the host names it: "Backspace", "Left", "Return"
    std::string text; // UTF-8
};

/// The state of the input devices in this frame. It changes once a frame, before any component runs; `InputFeed`
/// is the way in.
///
/// Keys go by their SDL names, in any case: "W", "Space", "Escape", "Return", "Up", "Left Shift". "Shift" and "Ctrl"
/// stand for either side.
///
/// Everything else is a control: a number with a path, 0 until it is fed. A control counts as held from 0.5 up.
///     key/NAME
///     mouse/left, right, middle; mouse/delta/x, y (pixels) and mouse/scroll/x, y (notches) add up over one frame
///     gamepad/south, east, west, north, start, back, leftShoulder, rightShoulder, leftStickPress, rightStickPress
///     gamepad/dpad/up, down, left, right; gamepad/leftTrigger, rightTrigger (0..1, 0 released on every pad)
///     gamepad/leftStick/x, y and gamepad/rightStick/x, y (-1..1, right and up positive, no dead zone applied)
/// A host may feed further devices under paths of its own.
class Input {
public:
    static bool IsKeyDown(std::string_view key);
    static bool WasKeyPressed(std::string_view key);
    static bool WasKeyReleased(std::string_view key);

    static float Value(std::string_view control);
    static bool IsDown(std::string_view control);

    static const Pointer& Mouse();
    /// Wheel notches of this frame; y is positive away from the player.
    static Vec2 Scroll();
    /// The fingers on the screen and those lifted in this frame, oldest first.
    static std::span<const Pointer> Touches();
    /// The oldest finger, or the mouse when there is none.
    static const Pointer& PrimaryPointer();
    /// Every pointer step of this frame, in order.
    static std::span<const PointerEvent> PointerEvents();

    /// The key presses, key repeats and typed text of this frame, in order.
    static std::span<const Keystroke> Keystrokes();
    /// While a text field captures the keyboard, no `InputAction` sees a key. The queries above still do.
    static void CaptureKeyboard(bool captured);
    static bool IsKeyboardCaptured();

    /// True once the host has reported a tilt.
    static bool HasAccelerometer();
    /// The sensor costs battery, so it starts switched off.
    static void EnableAccelerometer(bool enabled);
    static bool IsAccelerometerEnabled();
    /// In g, x to the right of the screen; zero while the sensor is off.
    static Vec3 Acceleration();
};

} // namespace tolvane
