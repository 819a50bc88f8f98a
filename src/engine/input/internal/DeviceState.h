#pragma once

#include "engine/input/Input.h"

#include <cstdint>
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
    /// Adds the control when there is none of that name.
    Control& Edit(std::string_view path);
    Control& EditKey(std::string_view name);

    /// Changes whenever a control is added, and is never the same for two sets of devices: a reader may keep the
    /// address of a control, or of the idle one, for as long as this stays. Controls are added through `Edit` and
    /// `EditKey`, and never taken away.
    std::uint64_t Layout() const { return _layout; }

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

private:
    static std::uint64_t NewLayout();

    std::uint64_t _layout = NewLayout();
};

} // namespace tolvane
