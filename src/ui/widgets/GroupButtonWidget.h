#pragma once

#include "ui/widgets/ButtonWidget.h"

namespace tolvane {

/// Makes the `ButtonWidget`s on and under its object a group of which at most one is selected.
class GroupButtonWidget final : public Component {
public:
    Ref<ButtonWidget> initialSelected;
    bool allowDeselectOnReselect = true;
    bool disableReselectCallback = false;
    Ref<ButtonWidget> previouslySelected;

    /// With the button, and whether a click chose it.
    Event<Ref<ButtonWidget>, bool> OnButtonSelected;

    void OnButtonClicked(Ref<ButtonWidget> clicked, bool isFromClick);
    /// These log an error, and change nothing, when the group has no such button.
    void SelectFirst(bool isFromClick = false);
    void SelectCustom(const Ref<ButtonWidget>& button, bool isFromClickForce = false);
    void SelectCustom(int index, bool isFromClickForce = false);
    /// Raises nothing.
    void DeselectAll();

    /// Both take every other listener off the buttons' `OnClick`.
    void ResetButtons(bool removeLastSelected);
    void ResetButtonsWith(std::vector<Ref<ButtonWidget>> buttons);
    void DestroyButtons();
    void UnregisterClickListeners();

    const std::vector<Ref<ButtonWidget>>& GetButtons();
    /// -1 when it is not in the group.
    int GetButtonIndex(const Ref<ButtonWidget>& button) const;
    int Count() const { return static_cast<int>(_buttons.size()); }
    Ref<ButtonWidget> LastSelected() const { return _lastSelected; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    std::vector<Ref<ButtonWidget>> FindButtons() const;
    void ListenToButtons();

    std::vector<Ref<ButtonWidget>> _buttons;
    Ref<ButtonWidget> _lastSelected;
};

} // namespace tolvane
