/*
 * Keeps one selection among a set of buttons and reports choices through `OnButtonSelected`.
 * Clicks, the initial selection and the select methods all end in `OnButtonClicked`, which moves
 * the selection from `_lastSelected` to the new button. The list is gathered from the children or
 * handed in, and each button in it gets one listener from this group.
 */
#include "ui/widgets/GroupButtonWidget.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {

// With A selected, choosing B deselects A, selects B, sets `previouslySelected` to A and raises
// the event with B. An empty reference is ignored, which lets `OnStart` pass an unset
// `initialSelected`.
void GroupButtonWidget::OnButtonClicked(Ref<ButtonWidget> clicked, bool isFromClick) {
    if (!clicked) {
        return;
    }
    if (clicked == _lastSelected) {
        // Choosing B again either clears the selection or selects B anew; `previouslySelected`
        // stays as it was. The event still follows with B, even after a deselection, unless
        // `disableReselectCallback` is set.
        allowDeselectOnReselect ? DeselectAll() : clicked->Select();
        if (disableReselectCallback) {
            return;
        }
    } else {
        if (_lastSelected) {
            _lastSelected->Deselect();
        }
        clicked->Select();
        previouslySelected = std::exchange(_lastSelected, clicked);
    }
    OnButtonSelected(std::move(clicked), isFromClick);
}

void GroupButtonWidget::SelectFirst(bool isFromClick) {
    if (_buttons.empty()) {
        Log::Error("No buttons found in the group to select.");
        return;
    }
    OnButtonClicked(_buttons.front(), isFromClick);
}

void GroupButtonWidget::SelectCustom(const Ref<ButtonWidget>& button, bool isFromClickForce) {
    if (GetButtonIndex(button) < 0) {
        Log::Error("Button not found in the group to select.");
        return;
    }
    OnButtonClicked(button, isFromClickForce);
}

void GroupButtonWidget::SelectCustom(int index, bool isFromClickForce) {
    if (index < 0 || index >= Count()) {
        Log::Error("Button not found in the group to select: {}", index);
        return;
    }
    OnButtonClicked(_buttons[index], isFromClickForce);
}

void GroupButtonWidget::DeselectAll() {
    // Emptied before the button is told, so the group already has no selection while `Deselect`
    // runs.
    if (const Ref<ButtonWidget> selected = std::exchange(_lastSelected, nullptr)) {
        selected->Deselect();
    }
}

void GroupButtonWidget::ResetButtons(bool removeLastSelected) {
    ResetButtonsWith(FindButtons());
    // The selection is dropped only if the search found no buttons; otherwise it is kept even when
    // the flag is set.
    if (removeLastSelected && _buttons.empty()) {
        _lastSelected = nullptr;
    }
}

void GroupButtonWidget::ResetButtonsWith(std::vector<Ref<ButtonWidget>> buttons) {
    _buttons = std::move(buttons);
    UnregisterClickListeners();
    ListenToButtons();
}

void GroupButtonWidget::DestroyButtons() {
    // Fills an empty list first, so that buttons not yet gathered are destroyed too.
    GetButtons();
    UnregisterClickListeners();
    // The list is emptied before the first button is destroyed, and the loop runs over the old
    // contents.
    for (const Ref<ButtonWidget>& button : std::exchange(_buttons, {})) {
        if (button) {
            button->Object().Destroy();
        }
    }
}

void GroupButtonWidget::UnregisterClickListeners() {
    for (const Ref<ButtonWidget>& button : _buttons) {
        if (button) {
            button->OnClick.Clear();
        }
    }
}

const std::vector<Ref<ButtonWidget>>& GroupButtonWidget::GetButtons() {
    if (_buttons.empty()) {
        // Lets callers ask before the group's own `OnCreate` has run. While no buttons are found,
        // each call searches again.
        OnCreate();
    }
    return _buttons;
}

int GroupButtonWidget::GetButtonIndex(const Ref<ButtonWidget>& button) const {
    const auto found = std::ranges::find(_buttons, button);
    return found == _buttons.end() ? -1 : static_cast<int>(found - _buttons.begin());
}

void GroupButtonWidget::OnCreate() {
    _buttons = FindButtons();
    ListenToButtons();
}

void GroupButtonWidget::OnStart() {
    // Raises `OnButtonSelected` with false, so listeners can tell the initial choice from a click.
    OnButtonClicked(initialSelected, false);
}

void GroupButtonWidget::OnDestroy() {
    UnregisterClickListeners();
    _buttons.clear();
    _lastSelected = nullptr;
}

std::vector<Ref<ButtonWidget>> GroupButtonWidget::FindButtons() const {
    // Inactive buttons are included, so one that is switched on later already belongs to the
    // group.
    const std::vector<ButtonWidget*> found = Object().GetComponentsInChildren<ButtonWidget>(Include::Inactive);
    return {found.begin(), found.end()};
}

void GroupButtonWidget::ListenToButtons() {
    for (const Ref<ButtonWidget>& button : _buttons) {
        if (button) {
            // Heard twice, one click would select and deselect.
            button->OnClick.Remove(this);
            button->OnClick.Add(this, [this, button] { OnButtonClicked(button, true); });
        }
    }
}

} // namespace tolvane
