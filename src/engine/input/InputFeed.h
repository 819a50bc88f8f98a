#pragma once

#include "engine/input/Input.h"

#include <string_view>

namespace tolvane {

/// Where the host, the scripted player and tests push device events. They wait in order until the next frame begins,
/// so a press and its release are both seen however close they are. Main thread only; `Input` lists the names.
class InputFeed {
public:
    /// A key that is reported down again is repeating: a keystroke, but no new press.
    static void Key(std::string_view key, bool down);
    /// Typed UTF-8 text.
    static void Text(std::string_view text);

    /// A finger, or the mouse with `Pointer::MouseId` (down and up are then its left button).
    /// Positions are pixels from the bottom left: a window's y becomes `height - y`.
    static void PointerDown(int id, Vec2 position);
    static void PointerMove(int id, Vec2 position);
    static void PointerUp(int id, Vec2 position);
    static void Scroll(Vec2 notches);

    /// Any other button (0 or 1) or axis: `Control("gamepad/rightTrigger", 0.4f)`, `Control("mouse/right", 1)`.
    static void Control(std::string_view control, float value);
    /// An accelerometer reading, in g.
    static void Tilt(Vec3 acceleration);

    /// Lets go of every control whose path starts with `prefix`: "gamepad/" when the pad is unplugged.
    static void Release(std::string_view prefix);
    /// Lets go of everything and cancels all presses, for when the window loses focus.
    static void ReleaseAll();
};

} // namespace tolvane
