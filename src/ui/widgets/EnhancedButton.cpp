/*
 * Adds a change event and pointer callbacks to `Button`. The base class handles each pointer event
 * first, and state changes reach `RaiseIfChanged` through `ShowState`, which compares the public
 * state with the last one announced.
 */
#include "ui/widgets/EnhancedButton.h"

#include "engine/core/Log.h"

#include <array>

namespace tolvane {

namespace {

void Run(const std::function<void()>& action) {
    if (const std::function<void()> kept = action) { // a copy, since an action may replace itself
        kept();
    }
}

} // namespace

EnhancedButton::PublicState EnhancedButton::State() const {
    const ControlState state = CurrentState();
    // A disabled state with the button's own flag still on comes from elsewhere, such as a group.
    // From Normal, such a shutdown reads as Normal again and raises no `StateChanged`.
    return state == ControlState::Disabled && Interactable() ? ControlState::Normal : state;
}

void EnhancedButton::LogCurrentState() const {
    // The state is used as an index, so the names must keep the order of the `ControlState`
    // values.
    constexpr std::array Names = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
    Log::Error("{}", Names[static_cast<std::size_t>(State())]);
}

void EnhancedButton::OnPointerEnter(const CanvasPointer& pointer) {
    Button::OnPointerEnter(pointer);
    Run(OnPointerEnterAction);
}

void EnhancedButton::OnPointerExit(const CanvasPointer& pointer) {
    Button::OnPointerExit(pointer);
    Run(OnPointerExitAction);
}

void EnhancedButton::OnPointerDown(const CanvasPointer& pointer) {
    Button::OnPointerDown(pointer);
    Run(OnPointerDownAction);
}

void EnhancedButton::OnPointerUp(const CanvasPointer& pointer) {
    Button::OnPointerUp(pointer);
    Run(OnPointerUpAction);
}

void EnhancedButton::OnCreate() {
    _lastState = State();
}

// Every change of hover, press, selection or interactability, and enabling too, passes through here.
void EnhancedButton::ShowState(ControlState state, bool instant) {
    Button::ShowState(state, instant);
    RaiseIfChanged();
}

void EnhancedButton::RaiseIfChanged() {
    if (const PublicState state = State(); state != _lastState) {
        // Stored before the event is raised, so a listener that changes the state again is
        // compared with the new value.
        _lastState = state;
        StateChanged(state);
    }
}

} // namespace tolvane
