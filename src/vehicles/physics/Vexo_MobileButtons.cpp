/*
 * Each frame applies the layout, then reads the tilt, then writes the sum of the controls to the
 * shared record. The order matters: a hidden control counts as 0, so visibility has to be settled
 * before the inputs are gathered, and the tilt is part of the steering sum. The layout is applied
 * anew each time, so a changed setting or a car with NOS takes effect without an event.
 */
#include "vehicles/physics/Vexo_MobileButtons.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_InputManager.h"
#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_Settings.h"
#include "vehicles/physics/Vexo_UI_Controller.h"
#include "vehicles/physics/Vexo_UI_Joystick.h"
#include "vehicles/physics/Vexo_UI_SteeringWheelController.h"

namespace tolvane {
namespace {

using Layout = Vexo_Settings::MobileController;

void Show(bool shown, const auto&... controls) {
    ((controls ? controls->Object().SetActive(shown) : void()), ...);
}

bool IsShown(const auto& control) {
    return control && control->Object().IsActive();
}

} // namespace

std::optional<Vexo_MobileButtons::Place> Vexo_MobileButtons::Place::Of(const Ref<Vexo_UI_Controller>& button) {
    const CanvasRect* rect = button ? button->Object().GetComponent<CanvasRect>() : nullptr;
    if (!rect) {
        return std::nullopt;
    }
    return Place{rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition()};
}

void Vexo_MobileButtons::Place::Put(const Ref<Vexo_UI_Controller>& button) const {
    if (CanvasRect* rect = button ? button->Object().GetComponent<CanvasRect>() : nullptr) {
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(position);
    }
}

float Vexo_MobileButtons::GetInput(const Ref<Vexo_UI_Controller>& button) {
    return IsShown(button) ? button->input : 0.0f;
}

void Vexo_MobileButtons::OnEnable() {
    Vexo_Events::OnVehicleChanged.Add(this, &Vexo_MobileButtons::CheckMobileButtons);
}

void Vexo_MobileButtons::OnStart() {
    // Taken before the first layout, which may already move the brake away from this place.
    _brakeHome = Place::Of(brakeButton);
    CheckMobileButtons();
}

void Vexo_MobileButtons::OnDisable() {
    Vexo_Events::OnVehicleChanged.Remove(this);
    // `WriteInputs` no longer runs from here on, so a pedal held at this moment would otherwise
    // stay pressed in the record.
    mobileInputs->Reset();
}

void Vexo_MobileButtons::OnFrame() {
    if (!Settings().mobileControllerEnabled) {
        return;
    }
    const Vexo_SceneManager* registry = Vexo_SceneManager::Instance();
    _canUseNos = registry && registry->activePlayerVehicle && registry->activePlayerVehicle->useNOS;
    ApplyLayout();
    ReadTilt();
    WriteInputs();
}

void Vexo_MobileButtons::CheckMobileButtons() {
    if (Settings().mobileControllerEnabled) {
        EnableButtons();
    } else {
        DisableButtons();
    }
}

// The brake and the handbrake belong to every layout, so they are switched on here, and
// `ApplyLayout` decides about the rest.
void Vexo_MobileButtons::EnableButtons() {
    Show(true, brakeButton, handbrakeButton);
    ApplyLayout();
}

void Vexo_MobileButtons::DisableButtons() {
    Show(false, gasButton, gradualGasButton, brakeButton, leftButton, rightButton, handbrakeButton, NOSButton,
         NOSButtonSteeringWheel, steeringWheel, joystick);
}

void Vexo_MobileButtons::ApplyLayout() {
    const Layout layout = Settings().mobileController;
    Show(!useGradualThrottle, gasButton);
    Show(useGradualThrottle, gradualGasButton);
    Show(layout == Layout::TouchScreen, leftButton, rightButton);
    Show(layout == Layout::SteeringWheel, steeringWheel);
    Show(layout == Layout::Joystick, joystick);
    Show(_canUseNos && layout != Layout::SteeringWheel, NOSButton);
    Show(_canUseNos && layout == Layout::SteeringWheel, NOSButtonSteeringWheel);

    // Tilting frees the left thumb for the brake.
    const bool tilts = layout == Layout::Gyro;
    // Moves the brake only when the tilt layout is entered or left. `_brakeHome` is tested first,
    // so that before `OnStart` the change is not marked as done and is made later. Without a left
    // button the brake stays at home.
    if (_brakeHome && std::exchange(_brakeMoved, tilts) != tilts) {
        (tilts ? Place::Of(leftButton).value_or(*_brakeHome) : *_brakeHome).Put(brakeButton);
    }
}

void Vexo_MobileButtons::ReadTilt() {
    const bool tilts = Settings().mobileController == Layout::Gyro;
    Vexo_InputManager* manager = Vexo_InputManager::Instance();
    // The flag is kept in the manager and swapped here, so the accelerometer is switched only on a
    // change and not each frame.
    if (manager && std::exchange(manager->gyroUsed, tilts) != tilts) {
        Input::EnableAccelerometer(tilts);
    }
    const float wanted = Input::Acceleration().x * Settings().gyroSensitivity;
    // Smooths the tilt: at 0.02 seconds a frame each step covers a tenth of the gap, so from 0
    // towards 1 it reads 0.1, then 0.19. Leaving the tilt layout drops it to 0 at once.
    _gyroInput = tilts && Input::HasAccelerometer() ? math::Lerp(_gyroInput, wanted, 5.0f * Time::Delta()) : 0.0f;
}

void Vexo_MobileButtons::WriteInputs() {
    Vexo_Inputs& out = *mobileInputs;
    out.boostInput = math::Clamp01(GetInput(NOSButton) + GetInput(NOSButtonSteeringWheel));
    // Boost also presses the throttle, which is why it is worked out first: a pedal at 0.4 with
    // boost at 0.3 gives 0.7.
    out.throttleInput = math::Clamp01(GetInput(useGradualThrottle ? gradualGasButton : gasButton) + out.boostInput);
    out.brakeInput = GetInput(brakeButton);
    out.handbrakeInput = GetInput(handbrakeButton);
    out.steerInput = GetInput(rightButton) - GetInput(leftButton) + _gyroInput +
                     (IsShown(steeringWheel) ? steeringWheel->input : 0.0f) +
                     (IsShown(joystick) ? joystick->InputHorizontal() : 0.0f);
}

} // namespace tolvane
