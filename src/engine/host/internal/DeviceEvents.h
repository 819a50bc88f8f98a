#pragma once

#include "engine/math/Math.h"

#include <SDL.h>

#include <vector>

namespace tolvane {

/// Turns SDL's keyboard, mouse, touch and gamepad events into calls of InputFeed.
class DeviceEvents {
public:
    /// `pixelsPerPoint` scales the window's coordinates to the screen's, which differ on dense displays.
    void Handle(const SDL_Event& event, const Vec2& pixelsPerPoint);

private:
    void HandleFinger(const SDL_TouchFingerEvent& event);

    std::vector<std::optional<SDL_FingerID>> _fingers; // a finger's place in here is its pointer id
};

} // namespace tolvane
