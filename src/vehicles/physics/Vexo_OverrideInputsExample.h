#pragma once

#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Inputs.h"

namespace tolvane {

class Label;
class Slider;

/// Drives a car from sliders, and so shows how to hand a car an input record of its own.
class Vexo_OverrideInputsExample final : public Vexo_Core {
public:
    Ref<Vexo_CarControllerV4> targetVehicle;
    bool takePlayerVehicle = true;
    bool overrideNow = false;
    std::shared_ptr<Vexo_Inputs> newInputs = std::make_shared<Vexo_Inputs>();

    Ref<Slider> throttle, brake, steering, handbrake, nos; // a missing one leaves its input alone
    Ref<Label> statusText;

    /// Both need a target.
    void EnableOverride();
    void DisableOverride();

private:
    void OnFrame() override;
};

} // namespace tolvane
