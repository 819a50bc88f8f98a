#pragma once

#include "engine/canvas/Button.h"

#include <functional>

namespace tolvane {

/// The button of the game's screens: it also tells when its state changes and when a pointer comes and goes.
class EnhancedButton final : public Button {
public:
    using PublicState = ControlState;

    Event<PublicState> StateChanged;

    /// Each runs after `StateChanged` has been raised for the same pointer event.
    std::function<void()> OnPointerEnterAction;
    std::function<void()> OnPointerExitAction;
    std::function<void()> OnPointerDownAction;
    std::function<void()> OnPointerUpAction;

    /// Disabled only by its own flag: a button that a group shuts off reads as Normal.
    PublicState State() const;
    void LogCurrentState() const;
    void SetSelectedObject() { Select(); }

    void OnPointerEnter(const CanvasPointer& pointer) override;
    void OnPointerExit(const CanvasPointer& pointer) override;
    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnPointerUp(const CanvasPointer& pointer) override;

private:
    void OnCreate() override;
    void ShowState(ControlState state, bool instant) override;
    void RaiseIfChanged();

    PublicState _lastState = PublicState::Normal;
};

} // namespace tolvane
