#pragma once

#include "engine/math/Math.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

/// Turns SDL's keyboard, mouse, touch and gamepad events into calls of InputFeed.
class DeviceEvents {
public:
    /// `pixelsPerPoint` scales the window's coordinates to the screen's, which differ on dense displays.
    void Handle(const SDL_Event& event, const Vec2& pixelsPerPoint);

    /// Feeds what the plugged-in pads hold now. A pad sends an event only when a control moves, so a trigger held
    /// still through a loss of focus, or while another pad is unplugged, would read released until it moved.
    void FeedPads();

private:
    struct PadCloser {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };
    using Pad = std::unique_ptr<SDL_GameController, PadCloser>;

    static SDL_JoystickID InstanceOf(const Pad& pad);
    void FeedGamepadButton(const SDL_ControllerButtonEvent& event) const;
    void FeedGamepadAxis(const SDL_ControllerAxisEvent& event) const;
    void HandleFinger(const SDL_TouchFingerEvent& event);

    std::vector<std::optional<SDL_FingerID>> _fingers; // a finger's place in here is its pointer id
    std::vector<Pad> _pads;                            // open while plugged in
};

} // namespace tolvane
