#include "engine/core/Time.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_InputManager.h"

namespace tolvane {

void Vexo_CarControllerV4::OverrideInputs(std::shared_ptr<Vexo_Inputs> newInputs,
                                          std::optional<bool> enableExternalController) {
    overrideInputs = true;
    inputs = newInputs ? std::move(newInputs) : std::make_shared<Vexo_Inputs>();
    externalController = enableExternalController.value_or(externalController);
}

void Vexo_CarControllerV4::DisableOverrideInputs(std::optional<bool> disableExternalController) {
    overrideInputs = false;
    if (disableExternalController) {
        externalController = !*disableExternalController;
    }
}

void Vexo_CarControllerV4::ShapeInputs() {
    constexpr float PedalPressed = 0.05f; // of its travel, where the brakes begin to act
    if (IsDriven() && !_wasDriven && speed < StandingSpeed) {
        Park(); // got back into, or handed back after an event's start or an online hand-over
    }
    _wasDriven = IsDriven();
    if (IsDriven()) {
        if (!overrideInputs) {
            inputs = Vexo_InputManager::Instance()->inputs;
        }
        if (inputs->throttleInput >= PedalPressed || inputs->brakeInput >= PedalPressed) {
            _parked = false;
        }
        ReadPedals();
        ReadSteering();
    } else if (!externalController) {
        steerInput = boostInput = throttleInput = brakeInput = 0.0f;
        handbrakeInput = 1.0f;
    }

    // The gearbox shifts by what the driver asks for, not by the moments without throttle while it shifts or the
    // limiter cuts, nor by what a worn engine makes of it. It hears a foot that goes down at once, for a kick-down,
    // and one that comes up only slowly: a thumb that wobbles on a trigger would move the shift points with it, and
    // start changes up that end, a moment later, back in the gear that they left, each cutting the power for nothing.
    constexpr float ShiftThrottleFall = 0.3f; // a second
    _shiftThrottle = std::max(math::Clamp01(throttleInput), _shiftThrottle - ShiftThrottleFall * Time::Delta());
    if (fuelInput <= 0.0f) {
        engineRunning = false;
    }
    if (fuelInput <= 0.0f || changingGear || cutGas) {
        throttleInput = 0.0f;
    }
    if (!useNOS || NoS < 5.0f || throttleInput < 0.75f) {
        boostInput = 0.0f;
    }
    for (float* input : {&throttleInput, &brakeInput, &boostInput, &handbrakeInput}) {
        *input = math::Clamp01(*input);
    }
    steerInput = math::Clamp(steerInput, -1.0f, 1.0f);
    ChooseDirection();
}

void Vexo_CarControllerV4::ReadPedals() {
    throttleInput = inputs->throttleInput;
    brakeInput = inputs->brakeInput;
    if (automaticGear && !semiAutomaticGear) {
        if (direction != 1) {
            std::swap(throttleInput, brakeInput); // the brake pedal drives backwards
        }
        if (cutGas) {
            brakeInput = 0.0f;
        }
    }
    handbrakeInput = inputs->handbrakeInput;
    boostInput = inputs->boostInput;
    if (!automaticClutch) {
        clutchInput = NGear ? 1.0f : inputs->clutchInput;
    }
}

void Vexo_CarControllerV4::ReadSteering() {
    const float target = inputs->steerInput + counterSteerInput;
    if (useSteeringSensitivity) {
        const float rate = 10.0f - 5.0f * math::Clamp01(steerAngle / std::max(orgSteerAngle, 0.001f));
        steerInput = math::MoveTowards(steerInput, target, Time::Delta() * steeringSensitivityFactor * rate);
    } else {
        steerInput = target;
    }
    LimitAndCounterSteer();
}

void Vexo_CarControllerV4::ChooseDirection() {
    const float forwardSpeed = LocalVelocity().z; // m/s
    if (autoReverse || (brakeInput < 0.5f && speed < 5.0f)) {
        canGoReverseNow = true;
    } else if (brakeInput > 0.0f && forwardSpeed > 1.0f) {
        canGoReverseNow = false;
    }

    if (!automaticGear || semiAutomaticGear || changingGear) {
        return;
    }
    if (brakeInput > 0.9f && forwardSpeed < 1.0f && canGoReverseNow && direction != -1) {
        ChangeGear(-1).Forget();
    } else if (throttleInput < 0.1f && forwardSpeed > -1.0f && direction == -1) {
        ChangeGear(0).Forget();
    }
}

} // namespace tolvane
