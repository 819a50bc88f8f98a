#pragma once

#include "engine/input/Input.h"

#include <map>
#include <optional>
#include <vector>

namespace tolvane {

/// What `InputFeed` writes, and `Input` and the actions read.
struct DeviceState {
    struct Control {
        float value = 0.0f;
        bool pressed = false;
        bool released = false;
        bool reported = false; // its device is there, and has given a value

        bool IsDown() const { return value >= HeldThreshold; }
        void Set(float newValue);
    };

    struct CaseBlindLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Controls = std::map<std::string, Control, CaseBlindLess>;

    static constexpr float HeldThreshold = 0.5f;
    static constexpr std::string_view KeyPrefix = "key/";

    static DeviceState& Current();

    /// An idle control when there is none of that name.
    const Control& Key(std::string_view name) const;
    const Control& At(std::string_view path) const;
    Control& Edit(std::string_view path);

    Controls keys;
    Controls others;
    Pointer mouse;
    std::vector<Pointer> touches;
    std::vector<PointerEvent> pointerEvents;
    std::vector<Keystroke> keystrokes;
    std::optional<Vec3> acceleration;
    bool mouseSeen = false;
    bool accelerometerEnabled = false;
    bool keyboardCaptured = false;
};

} // namespace tolvane
