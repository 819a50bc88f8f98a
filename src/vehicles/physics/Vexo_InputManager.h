#pragma once

#include "engine/core/Transient.h"
#include "vehicles/physics/Vexo_InputActions.h"
#include "vehicles/physics/Vexo_Inputs.h"
#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

/// Fills the one record of driving inputs that all player cars read, from the action asset or the touch controls, and
/// turns the asset's buttons into `Vexo_Events`. The record reads zero while the game is paused or lacks the focus.
class Vexo_InputManager final : public Vexo_Singleton<Vexo_InputManager> {
public:
    std::shared_ptr<Vexo_Inputs> inputs = std::make_shared<Vexo_Inputs>();
    /// Null until the asset has been read.
    Transient<std::unique_ptr<Vexo_InputActions>> inputActions;
    /// The touch controls have switched the accelerometer on.
    bool gyroUsed = false;

    /// Runs once a frame by itself.
    void GetInputs();

    void InitializeInputActions();
    void SubscribeToEvents();
    void UnsubscribeFromEvents();

    /// Ahead of the cars, so that they steer in the frame of the key press.
    int ExecutionOrder() const override { return -50; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override { GetInputs(); }
    void OnDisable() override;
    void OnDestroy() override { inputActions.reset(); }
    void OnPause(bool paused) override { SetActionsEnabled(!paused); }
    void OnFocus(bool focused) override { SetActionsEnabled(focused); }

    void SetActionsEnabled(bool enabled);
    void CopyTouchControls();
    void ReadActions();

    bool _eventsSubscribed = false;
};

} // namespace tolvane
