#pragma once

#include "engine/core/GameStatic.h"
#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Inputs.h"

#include <optional>

namespace tolvane {

class CanvasRect;
class Vexo_UI_Controller;
class Vexo_UI_Joystick;
class Vexo_UI_SteeringWheelController;

/// Shows the on-screen controls of the layout that the settings choose, and gathers them and the device's tilt into
/// `mobileInputs`. Any control may be absent. While the touch controls are off in the settings, all are hidden.
class Vexo_MobileButtons final : public Vexo_Core {
public:
    /// What the input manager copies; zero once the controls are disabled. Steering is not clamped here.
    static inline GameStatic<Vexo_Inputs> mobileInputs;

    Ref<Vexo_UI_Controller> gasButton;
    Ref<Vexo_UI_Controller> gradualGasButton;
    Ref<Vexo_UI_Controller> brakeButton; // a sibling of `leftButton`, whose place it takes in the tilt layout
    Ref<Vexo_UI_Controller> leftButton;
    Ref<Vexo_UI_Controller> rightButton;
    Ref<Vexo_UI_Controller> handbrakeButton;
    Ref<Vexo_UI_Controller> NOSButton;
    Ref<Vexo_UI_Controller> NOSButtonSteeringWheel;
    Ref<Vexo_UI_SteeringWheelController> steeringWheel;
    Ref<Vexo_UI_Joystick> joystick;
    bool useGradualThrottle = false; // the slider pedal instead of `gasButton`

    /// 0 for a control that is absent or hidden.
    static float GetInput(const Ref<Vexo_UI_Controller>& button);

    /// Shows the controls or hides them, as the settings say.
    void CheckMobileButtons();

    /// Just ahead of the input manager.
    int ExecutionOrder() const override { return -60; }

private:
    /// A place on the canvas that holds at any size of the screen.
    struct Place {
        Vec2 anchorMin, anchorMax, pivot, position;

        static std::optional<Place> Of(const Ref<Vexo_UI_Controller>& button);
        void Put(const Ref<Vexo_UI_Controller>& button) const;
    };

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    void EnableButtons();
    void DisableButtons();
    void ApplyLayout();
    void ReadTilt();
    void WriteInputs();

    std::optional<Place> _brakeHome;
    bool _brakeMoved = false;
    bool _canUseNos = false;
    float _gyroInput = 0.0f;
};

} // namespace tolvane
