/*
 * Turns SDL events into calls on InputFeed: keys, text, pointers, scrolling and gamepad controls.
 * Handle sorts the events by type; window points and finger fractions become pixels counted up
 * from the bottom left. Two lists outlast an event: the open pads, which button and axis events
 * are combined with, and the finger slots, whose indices serve as pointer ids. FeedPads rebuilds
 * the gamepad controls from what the pads hold now, without waiting for their events.
 */
#include "engine/host/internal/DeviceEvents.h"

#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"

namespace tolvane {

namespace {

constexpr std::pair<SDL_GameControllerButton, std::string_view> GamepadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "gamepad/south"},
    {SDL_CONTROLLER_BUTTON_B, "gamepad/east"},
    {SDL_CONTROLLER_BUTTON_X, "gamepad/west"},
    {SDL_CONTROLLER_BUTTON_Y, "gamepad/north"},
    {SDL_CONTROLLER_BUTTON_START, "gamepad/start"},
    {SDL_CONTROLLER_BUTTON_BACK, "gamepad/back"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "gamepad/leftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "gamepad/rightShoulder"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "gamepad/leftStickPress"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "gamepad/rightStickPress"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "gamepad/dpad/up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "gamepad/dpad/down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "gamepad/dpad/left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "gamepad/dpad/right"},
};

struct GamepadAxis {
    SDL_GameControllerAxis axis;
    std::string_view control;
    float sign;
    float lowest; // a trigger is released at 0, also on a pad that reports its rest as the far end of the axis
};

// SDL counts a stick's Y axis positive downwards, so a sign of -1 makes up positive.
constexpr GamepadAxis GamepadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "gamepad/leftStick/x", 1.0f, -1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, "gamepad/leftStick/y", -1.0f, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, "gamepad/rightStick/x", 1.0f, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, "gamepad/rightStick/y", -1.0f, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "gamepad/leftTrigger", 1.0f, 0.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "gamepad/rightTrigger", 1.0f, 0.0f},
};

// Flips Y, as SDL counts from the top: at a height of 720, y 20 becomes 700.
Vec2 FromTopLeft(const Vec2& pixels) {
    return {pixels.x, static_cast<float>(Screen::Height()) - pixels.y};
}

void FeedMouseButton(const SDL_MouseButtonEvent& event, const Vec2& position) {
    const bool down = event.state == SDL_PRESSED;
    if (event.button == SDL_BUTTON_LEFT) {
        (down ? InputFeed::PointerDown : InputFeed::PointerUp)(Pointer::MouseId, position);
    } else if (event.button == SDL_BUTTON_RIGHT || event.button == SDL_BUTTON_MIDDLE) {
        InputFeed::Control(event.button == SDL_BUTTON_RIGHT ? "mouse/right" : "mouse/middle", down ? 1.0f : 0.0f);
    }
}

float ButtonValue(bool pressed) {
    return pressed ? 1.0f : 0.0f;
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so it is clamped
// before the sign can turn it into more than 1. A trigger resting at -32768 gives max(-1, 0) = 0.
float AxisValue(const GamepadAxis& axis, Sint16 steps) {
    const float position = std::max(static_cast<float>(steps) / SDL_JOYSTICK_AXIS_MAX, -1.0f);
    return std::max(axis.sign * position, axis.lowest);
}

// Compares by distance from 0 but keeps the sign: of 0.3 and -0.8 it gives -0.8. On a tie the
// first stays.
float Furthest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

} // namespace

void DeviceEvents::Handle(const SDL_Event& event, const Vec2& pixelsPerPoint) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        InputFeed::Key(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        InputFeed::Text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        InputFeed::PointerMove(Pointer::MouseId, FromTopLeft(Vec2(event.motion.x, event.motion.y) * pixelsPerPoint));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        FeedMouseButton(event.button, FromTopLeft(Vec2(event.button.x, event.button.y) * pixelsPerPoint));
        break;
    case SDL_MOUSEWHEEL:
        InputFeed::Scroll({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event.tfinger);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, while in the other pad events it is an instance id. A pad
        // that can't be opened is left out.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            _pads.emplace_back(pad);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(_pads, [&event](const Pad& pad) { return InstanceOf(pad) == event.cdevice.which; });
        // Whatever the unplugged pad still held is let go here, while what the remaining pads hold
        // is fed again.
        FeedPads();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        FeedGamepadButton(event.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        FeedGamepadAxis(event.caxis);
        break;
    default:
        break;
    }
}

// One control stands for that control of every pad, so an event of one pad is fed as it combines with what the others
// hold now: the one pushed furthest, as for all of them after an unplugging. Taken alone, a second pad's trigger
// twitching at rest, or a button tapped on it, took the first pad's held trigger, stick or button away.
void DeviceEvents::FeedGamepadButton(const SDL_ControllerButtonEvent& event) const {
    const auto button = static_cast<SDL_GameControllerButton>(event.button);
    bool pressed = event.state == SDL_PRESSED;
    // The event speaks for its own pad, so only the others are asked. While one pad holds a
    // button, releasing the same button on a second still feeds 1.
    for (const Pad& pad : _pads) {
        pressed = pressed || (InstanceOf(pad) != event.which && SDL_GameControllerGetButton(pad.get(), button) != 0);
    }
    for (const auto& [known, control] : GamepadButtons) {
        if (known == button) {
            InputFeed::Control(control, ButtonValue(pressed));
        }
    }
}

void DeviceEvents::FeedGamepadAxis(const SDL_ControllerAxisEvent& event) const {
    for (const GamepadAxis& axis : GamepadAxes) {
        if (axis.axis != event.axis) {
            continue;
        }
        float furthest = AxisValue(axis, event.value);
        // With no pad open the event's value stands alone, which lets Host::FeedGamepadAxis send
        // one through a freshly made DeviceEvents.
        for (const Pad& pad : _pads) {
            if (InstanceOf(pad) != event.which) {
                furthest = Furthest(furthest, AxisValue(axis, SDL_GameControllerGetAxis(pad.get(), axis.axis)));
            }
        }
        InputFeed::Control(axis.control, furthest);
    }
}

SDL_JoystickID DeviceEvents::InstanceOf(const Pad& pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
}

// Host also calls this when the window regains the focus, having released all input when it lost
// it: a stick or button still held then counts again without a new event.
void DeviceEvents::FeedPads() {
    InputFeed::Release("gamepad/");
    // Of several pads, each control reads the one that is pushed furthest, as their events would have left it.
    for (const auto& [button, control] : GamepadButtons) {
        const bool pressed = std::ranges::any_of(
            _pads, [button](const Pad& pad) { return SDL_GameControllerGetButton(pad.get(), button) != 0; });
        if (pressed) {
            InputFeed::Control(control, ButtonValue(true));
        }
    }
    for (const GamepadAxis& axis : GamepadAxes) {
        float furthest = 0.0f;
        for (const Pad& pad : _pads) {
            furthest = Furthest(furthest, AxisValue(axis, SDL_GameControllerGetAxis(pad.get(), axis.axis)));
        }
        if (furthest != 0.0f) {
            InputFeed::Control(axis.control, furthest);
        }
    }
}

void DeviceEvents::HandleFinger(const SDL_TouchFingerEvent& event) {
    auto slot = std::ranges::find(_fingers, std::optional(event.fingerId));
    if (slot == _fingers.end()) {
        // Only a touch-down takes a slot; a move or lift of a finger without one is dropped.
        if (event.type != SDL_FINGERDOWN) {
            return;
        }
        slot = std::ranges::find(_fingers, std::optional<SDL_FingerID>());
        slot = slot == _fingers.end() ? _fingers.emplace(slot) : slot;
        *slot = event.fingerId;
    }

    // Slots are emptied but not erased, so an index stays a finger's id while it is down. If two
    // fingers get 0 and 1 and the first lifts, the next one gets 0 and the other keeps 1.
    const int id = static_cast<int>(slot - _fingers.begin());
    // SDL gives finger positions as fractions of the window, so they are scaled by its size in
    // pixels and not by pixelsPerPoint.
    const Vec2 position = FromTopLeft(Vec2(event.x, event.y) * Vec2(Screen::Size()));
    if (event.type == SDL_FINGERDOWN) {
        InputFeed::PointerDown(id, position);
    } else if (event.type == SDL_FINGERMOTION) {
        InputFeed::PointerMove(id, position);
    } else {
        InputFeed::PointerUp(id, position);
        slot->reset();
    }
}

} // namespace tolvane
