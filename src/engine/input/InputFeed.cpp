/*
 * Queues what the host reports and applies it to the shared DeviceState in the input phase of a
 * frame. Each feed call wraps its arguments in a `Change` and pushes it; `Run` first clears what
 * belonged to the last frame, then visits the changes in the order they came, picking the `Apply`
 * overload by type. The actions are updated after the clearing and after each single change, so
 * the order of feeding decides which events they fire.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/InputAction.h"
#include "engine/input/internal/DeviceState.h"
#include "engine/scene/Engine.h"
#include "engine/scene/System.h"

#include <algorithm>
#include <variant>

namespace tolvane {
namespace {

struct KeyChange {
    std::string key;
    bool down;
};
struct ControlChange {
    std::string path;
    float value;
};
struct ScrollChange {
    Vec2 notches;
};
struct TiltChange {
    Vec3 acceleration;
};
struct LetGo {
    std::string prefix;
};
using Change = std::variant<KeyChange, Keystroke, PointerEvent, ControlChange, ScrollChange, TiltChange, LetGo>;

constexpr std::string_view MouseButton = "mouse/left";
constexpr std::string_view MouseDelta[] = {"mouse/delta/x", "mouse/delta/y"};
constexpr std::string_view MouseScroll[] = {"mouse/scroll/x", "mouse/scroll/y"};

void Accumulate(DeviceState& devices, const std::string_view (&paths)[2], Vec2 amount) {
    devices.Edit(paths[0]).value += amount.x;
    devices.Edit(paths[1]).value += amount.y;
}

void Apply(DeviceState& devices, const KeyChange& change) {
    devices.EditKey(change.key).Set(change.down ? 1.0f : 0.0f);
    for (const auto& [either, left, right] :
         {std::array{"Shift", "Left Shift", "Right Shift"}, std::array{"Ctrl", "Left Ctrl", "Right Ctrl"}}) {
        // Comparing the controls' addresses instead of the names leaves it to the lookup which
        // spellings mean the same key. The larger value of both sides counts: with both Shift keys
        // down, letting go of the left one gives max(0, 1) = 1, and "Shift" stays held.
        const auto* changed = &devices.Key(change.key);
        if (changed == &devices.Key(left) || changed == &devices.Key(right)) {
            devices.EditKey(either).Set(std::max(devices.Key(left).value, devices.Key(right).value));
        }
    }
    if (change.down) {
        devices.keystrokes.push_back({change.key, {}});
    }
}

void Apply(DeviceState& devices, const Keystroke& text) {
    devices.keystrokes.push_back(text);
}

/// Null for a finger that moves or lifts without having come down.
Pointer* PointerFor(DeviceState& devices, const PointerEvent& event) {
    if (event.id == Pointer::MouseId) {
        // The first mouse event sets the position before any movement is measured, so that the
        // pointer does not seem to jump there from (0, 0).
        if (!std::exchange(devices.mouseSeen, true)) {
            devices.mouse.position = event.position;
        }
        return &devices.mouse;
    }
    // A lifted finger stays in the list until the next frame. Without the test of `down`, the same
    // id touching again within this frame would revive the old entry instead of getting its own.
    const auto held =
        std::ranges::find_if(devices.touches, [&](const Pointer& p) { return p.id == event.id && p.down; });
    if (held != devices.touches.end()) {
        return &*held;
    }
    if (event.phase != PointerPhase::Down) {
        return nullptr;
    }
    return &devices.touches.emplace_back(Pointer{.id = event.id, .position = event.position});
}

void Apply(DeviceState& devices, PointerEvent event) {
    Pointer* pointer = PointerFor(devices, event);
    if (pointer == nullptr) {
        return;
    }
    const bool down = event.phase == PointerPhase::Move ? pointer->down : event.phase == PointerPhase::Down;
    // An event that does not change the button counts as a mere move: a second Down while held, or
    // an Up or Cancel of a mouse that is not pressed. So the recorded presses and releases of a
    // pointer alternate.
    if (down == pointer->down) {
        event.phase = PointerPhase::Move;
    }
    const Vec2 moved = event.position - pointer->position;
    pointer->position = event.position;
    if (event.phase == PointerPhase::Down) {
        pointer->delta = {}; // the way to the press is no part of a drag
        pointer->pressed = true;
    } else {
        pointer->delta += moved;
        // Or-ing keeps the release of a quick tap visible when further moves follow in the same
        // frame.
        pointer->released |= pointer->down && !down;
    }
    pointer->down = down;

    if (pointer->IsMouse()) {
        devices.Edit(MouseButton).Set(down ? 1.0f : 0.0f);
        // The delta controls also count the way to a press, which `pointer->delta` drops. A mouse
        // that moves 4 pixels and presses 3 pixels further on has 7 here, but 0 in its own delta.
        Accumulate(devices, MouseDelta, moved);
    }
    devices.pointerEvents.push_back(event);
}

void Apply(DeviceState& devices, const ControlChange& change) {
    devices.Edit(change.path).Set(change.value);
}

void Apply(DeviceState& devices, const ScrollChange& change) {
    Accumulate(devices, MouseScroll, change.notches);
}

void Apply(DeviceState& devices, const TiltChange& change) {
    devices.acceleration = change.acceleration;
}

void Apply(DeviceState& devices, const LetGo& change) {
    if (change.prefix.empty()) {
        // Only pointers that are down are canceled. `PointerFor` finds their entries and adds
        // none, so the list of touches does not grow while it is being walked.
        const auto cancel = [&devices](const Pointer& pointer) {
            if (pointer.down) {
                Apply(devices, PointerEvent{pointer.id, PointerPhase::Cancel, pointer.position});
            }
        };
        cancel(devices.mouse);
        std::ranges::for_each(devices.touches, cancel);
    }
    const auto release = [&change](DeviceState::Controls& controls, std::string_view pathPrefix) {
        for (auto& [name, control] : controls) {
            // Keys are stored without their "key/", which is put back here so that one prefix can
            // match keys and other controls alike.
            if ((std::string(pathPrefix) + name).starts_with(change.prefix)) {
                control.Set(0.0f);
                // Forgetting the report holds back a binding's offset, so a released pedal reads 0
                // and not its offset until it reports again.
                control.reported = false;
            }
        }
    };
    release(devices.keys, DeviceState::KeyPrefix);
    release(devices.others, "");
}

void ForgetLastFrame(DeviceState& devices) {
    for (auto* controls : {&devices.keys, &devices.others}) {
        for (auto& [name, control] : *controls) {
            control.pressed = control.released = false;
        }
    }
    for (const std::string_view path : {MouseDelta[0], MouseDelta[1], MouseScroll[0], MouseScroll[1]}) {
        devices.Edit(path).value = 0.0f;
    }
    const auto settle = [](Pointer& pointer) {
        pointer.delta = {};
        pointer.pressed = pointer.released = false;
    };
    // Fingers lifted in the last frame leave only now, so that everything running after their
    // release could still see it. Those still held keep their place and position.
    std::erase_if(devices.touches, [](const Pointer& touch) { return !touch.down; });
    std::ranges::for_each(devices.touches, settle);
    settle(devices.mouse);
    devices.pointerEvents.clear();
    devices.keystrokes.clear();
}

} // namespace

/// Applies the waiting changes one at a time, so that actions see every one of them.
class InputSystem final : public System {
public:
    static void Push(Change change) { Get<InputSystem>()._waiting.push_back(std::move(change)); }

private:
    void Run(Phase phase) override {
        if (phase != Phase::Input) {
            return;
        }
        DeviceState& devices = DeviceState::Current();
        ForgetLastFrame(devices);
        // The actions must see the cleared deltas. If the mouse moves by 5 in two frames running,
        // the 0 in between makes the second 5 a change; otherwise a `Value` action would find it
        // equal to the last and not perform.
        UpdateActions();

        _applying.clear();
        // The swap gives `_waiting` the emptied list, so a push from a listener does not touch the
        // one being walked. Without the clearing before it, changes already applied would come
        // round again.
        std::swap(_applying, _waiting);
        for (const Change& change : _applying) {
            std::visit([&devices](const auto& what) { Apply(devices, what); }, change);
            // A key that goes down and up within one frame is seen in both states, so its action
            // performs and then cancels. Updating once after the loop would find it up and miss
            // the tap.
            UpdateActions();
        }
    }

    static void UpdateActions() {
        // While the engine is suspended the device state still follows the changes, but actions
        // keep the value that they saw last.
        if (!Engine::Current().IsSuspended()) {
            InputAction::UpdateAll();
        }
    }

    std::vector<Change> _waiting;
    std::vector<Change> _applying; // a listener may feed more; that waits for the next frame
};

void InputFeed::Key(std::string_view key, bool down) {
    // The change outlives this call, so it needs a string of its own instead of the caller's view.
    InputSystem::Push(KeyChange{std::string(key), down});
}

void InputFeed::Text(std::string_view text) {
    InputSystem::Push(Keystroke{{}, std::string(text)});
}

void InputFeed::PointerDown(int id, Vec2 position) {
    InputSystem::Push(PointerEvent{id, PointerPhase::Down, position});
}

void InputFeed::PointerMove(int id, Vec2 position) {
    InputSystem::Push(PointerEvent{id, PointerPhase::Move, position});
}

void InputFeed::PointerUp(int id, Vec2 position) {
    InputSystem::Push(PointerEvent{id, PointerPhase::Up, position});
}

void InputFeed::Scroll(Vec2 notches) {
    InputSystem::Push(ScrollChange{notches});
}

void InputFeed::Control(std::string_view control, float value) {
    // A control keeps its value until the next change, and a NaN would spread through the
    // arithmetic of the bindings, so anything not finite is fed as 0.
    InputSystem::Push(ControlChange{std::string(control), std::isfinite(value) ? value : 0.0f});
}

void InputFeed::Tilt(Vec3 acceleration) {
    InputSystem::Push(TiltChange{acceleration});
}

void InputFeed::Release(std::string_view prefix) {
    InputSystem::Push(LetGo{std::string(prefix)});
}

void InputFeed::ReleaseAll() {
    // Every path starts with the empty prefix, and it is also what makes `Apply` cancel the mouse
    // and the fingers.
    Release("");
}

} // namespace tolvane
