/*
 * Turns pointer, selection and group changes into a control's state, and the state into an eased
 * look. The handlers only adjust counts and flags in `_live`, then call `RefreshState`, which
 * works the state out afresh and passes it to `ShowState`. That records where an ease starts,
 * where it ends and when it began. `CurrentLook` computes the look from the clock on demand, so
 * nothing has to be advanced each frame.
 */
#include "engine/canvas/Control.h"

#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/TreeField.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr float EaseSeconds = 0.1f;
constexpr double SettleMargin = 0.001; // s, past the rounding of the ease's last step

} // namespace

void Control::SetInteractable(bool interactable) {
    if (interactable != _interactable) {
        TreeChanges::Note();
    }
    _interactable = interactable;
    if (!interactable && _live.isSelected) {
        CanvasInput::SetSelectedControl({});
    }
    RefreshState();
}

bool Control::IsUsable() const {
    return IsActiveAndEnabled() && CurrentState() != ControlState::Disabled;
}

// One group that forbids interaction, on the control or on anything above it, is enough to disable
// it.
ControlState Control::CurrentState() const {
    bool isAllowed = _interactable;
    for (const CanvasRect* rect = &GetRect(); rect && isAllowed; rect = rect->ParentRect()) {
        const FadeGroup* group = rect->GetCompanions().group;
        isAllowed = !group || group->interactable;
    }
    if (!isAllowed) {
        return ControlState::Disabled;
    }
    if (_live.presses > 0) {
        return ControlState::Pressed;
    }
    if (_live.isSelected) {
        return ControlState::Selected;
    }
    return _live.hovers > 0 ? ControlState::Highlighted : ControlState::Normal;
}

void Control::Select() {
    CanvasInput::SetSelectedControl(this);
}

Control::Look Control::CurrentLook() const {
    // Halfway through, 0.05 s after the change, t is 0.5 and a light easing from 0 to 0.14 stands
    // at 0.07.
    const auto t = static_cast<float>((Time::Real() - _live.changeTime) / EaseSeconds);
    const auto ease = [&](float Look::* part) { return math::SmoothStep(_live.from.*part, _live.to.*part, t); };
    return {ease(&Look::light), ease(&Look::scale), ease(&Look::opacity)};
}

void Control::RefreshState() {
    if (IsActiveAndEnabled()) {
        ShowState(CurrentState(), false);
    }
}

void Control::OnPointerEnter(const CanvasPointer&) {
    ++_live.hovers;
    RefreshState();
}

void Control::OnPointerExit(const CanvasPointer&) {
    // `OnDisable` clears the counts, so an exit may arrive for an enter that is no longer counted.
    _live.hovers = std::max(0, _live.hovers - 1);
    RefreshState();
}

void Control::OnPointerDown(const CanvasPointer&) {
    ++_live.presses;
    if (IsUsable()) {
        Select();
    }
    RefreshState();
}

void Control::OnPointerUp(const CanvasPointer&) {
    _live.presses = std::max(0, _live.presses - 1);
    RefreshState();
}

void Control::OnSelect() {
    _live.isSelected = true;
    RefreshState();
}

void Control::OnDeselect() {
    _live.isSelected = false;
    RefreshState();
}

void Control::OnEnable() {
    CanvasElement::OnEnable();
    ShowState(CurrentState(), true);
}

void Control::OnDisable() {
    // This must come before the reset below, which clears the flag it tests.
    if (_live.isSelected) {
        CanvasInput::SetSelectedControl({});
    }
    _live = Live{};
    CanvasElement::OnDisable();
}

void Control::ShowState(ControlState state, bool instant) {
    // Selection has no look of its own, or the button that was clicked last would not answer the mouse.
    Look look = _live.hovers > 0 ? highlightedLook : Look{};
    if (state == ControlState::Disabled) {
        look = disabledLook;
    } else if (state == ControlState::Pressed) {
        look = pressedLook;
    }
    // Compared with the goal, not the look of the moment, so that repeated refreshes don't restart
    // a running ease.
    if (instant || look != _live.to) {
        // Read before `to` and `changeTime` are overwritten: an interrupted ease goes on from the
        // look it had reached.
        _live.from = instant ? look : CurrentLook();
        _live.to = look;
        _live.changeTime = Time::Real();
        // Its opacity and scale reach what it holds, which may fade out of sight or out of a mask as it eases.
        TreeChanges::NoteUntil(instant ? _live.changeTime : _live.changeTime + EaseSeconds + SettleMargin);
    }
}

} // namespace tolvane
