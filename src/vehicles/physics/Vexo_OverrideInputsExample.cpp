/*
 * Copies slider values into one input record each frame and, while the override is on, hands that
 * record to the target car. The target may be replaced by the player's current car before that, so
 * the order within the frame matters.
 */
#include "vehicles/physics/Vexo_OverrideInputsExample.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/Slider.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

void Vexo_OverrideInputsExample::EnableOverride() {
    if (targetVehicle) {
        overrideNow = true;
        targetVehicle->OverrideInputs(newInputs);
    }
}

void Vexo_OverrideInputsExample::DisableOverride() {
    if (targetVehicle) {
        overrideNow = false;
        targetVehicle->DisableOverrideInputs();
    }
}

void Vexo_OverrideInputsExample::OnFrame() {
    const auto read = [](const Ref<Slider>& slider, float& input) { input = slider ? slider->Value() : input; };
    read(throttle, newInputs->throttleInput);
    read(brake, newInputs->brakeInput);
    read(steering, newInputs->steerInput);
    read(handbrake, newInputs->handbrakeInput);
    read(nos, newInputs->boostInput);

    if (const Vexo_SceneManager* registry = takePlayerVehicle ? Vexo_SceneManager::Instance() : nullptr) {
        targetVehicle = registry->activePlayerVehicle;
    }
    // Repeated each frame rather than once, so that a car which has just become the target
    // receives the record too.
    if (overrideNow) {
        EnableOverride();
    }
    if (statusText && targetVehicle) {
        statusText->SetText(targetVehicle->overrideInputs ? "Status: Enabled" : "Status: Disabled");
    }
}

} // namespace tolvane
