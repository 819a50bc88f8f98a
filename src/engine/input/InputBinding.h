#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <string>

namespace tolvane {

/// Ties controls (see `Input`) to an action. Each side is a control path or empty, and the raw value is
/// (positive - negative, up - down). It passes the rest zone and the dead zone, then becomes `value * scale + offset`.
struct InputBinding {
    std::string positive{};
    std::string negative{};
    std::string up{};
    std::string down{};

    float deadZone = 0.0f; // shorter values read 0, and the rest is stretched to reach 1
    float restZone = 0.0f; // shorter values read 0, and the rest as they are: a trigger that rests a little pressed
    float scale = 1.0f;
    float offset = 0.0f;   // on x; for pedals that rest at one end. Not applied until the control has reported.
    bool oneSided = false; // x never falls below 0
    std::string scheme{};  // the control scheme that it belongs to, if any

    /// A key by its name: `InputBinding::Key("E")`.
    static InputBinding Key(const std::string& key) { return {.positive = "key/" + key}; }
    static InputBinding Control(const std::string& path) { return {.positive = path}; }
    /// Four keys as a direction; a diagonal is (1, 1).
    static InputBinding Keys(const std::string& up, const std::string& down, const std::string& left,
                             const std::string& right) {
        return {.positive = "key/" + right, .negative = "key/" + left, .up = "key/" + up, .down = "key/" + down};
    }
    /// The x and y below one path: `InputBinding::Stick("gamepad/leftStick")`.
    static InputBinding Stick(const std::string& path, float deadZone = 0.125f) {
        return {.positive = path + "/x", .up = path + "/y", .deadZone = deadZone};
    }

    /// Where the controls of the four sides are, found by name once. An action reads its bindings every frame.
    struct Found {
        std::uint64_t layout = 0;             // of the devices when found; none has 0
        std::array<const float*, 4> values{}; // positive, negative, up, down; null for an empty side
        const bool* positiveReported = nullptr;
    };

    /// The value now. Keys read as up while the keyboard is captured.
    Vec2 Read() const;
    /// The same, finding the controls again only when the devices have changed since `found` was filled.
    Vec2 Read(Found& found) const;

private:
    Vec2 Shape(Vec2 raw, bool positiveReported) const;
};

} // namespace tolvane
