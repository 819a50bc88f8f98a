/*
 * Feeds the driver's input to the rest of the package by two routes. Presses go out as
 * Vexo_Events, through subscriptions to the actions; pedals, steering and the camera's axes are
 * polled by GetInputs into the shared inputs object. Both need inputActions, which stays null if
 * the asset fails to load, so it is checked before use.
 */
#include "vehicles/physics/Vexo_InputManager.h"

#include "engine/core/Log.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_MobileButtons.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {

void Vexo_InputManager::OnCreate() {
    // The first manager stays; a later one has its object destroyed and returns before it claims
    // the instance.
    if (Exist() && !IsInstance()) {
        Object().Destroy();
        SetEnabled(false);
        return;
    }
    BecomeInstance();
    inputs = std::make_shared<Vexo_Inputs>();
}

void Vexo_InputManager::OnEnable() {
    InitializeInputActions();
    SetActionsEnabled(true);
}

void Vexo_InputManager::OnDisable() {
    // Disabling comes first, so that a held slow-motion or look-back key is still let go.
    SetActionsEnabled(false);
    UnsubscribeFromEvents();
    // Without this the last throttle or steering would linger in the shared inputs.
    inputs->Reset();
}

void Vexo_InputManager::InitializeInputActions() {
    if (!inputActions) {
        try {
            // When the constructor throws, the assignment never happens, so inputActions stays
            // null and the next GetInputs tries again.
            inputActions = std::make_unique<Vexo_InputActions>();
        } catch (const std::exception& error) {
            Log::Error("Vexo: Failed to initialize InputActions: {}", error.what());
            return;
        }
        inputActions->Enable();
    }
    SubscribeToEvents();
}

void Vexo_InputManager::SubscribeToEvents() {
    // The null check must come first: otherwise the flag would be set with nothing subscribed, and
    // a later successful load would never be wired. The flag keeps a second call from raising each
    // event twice.
    if (!inputActions || std::exchange(_eventsSubscribed, true)) {
        return;
    }
    const auto onPress = [this](InputAction& action, Event<>& raise) {
        // The first argument is the key by which UnsubscribeFromEvents removes the handler.
        // Holding a reference to the event works because the events are static.
        action.Performed.Add(this, [&raise] { raise(); });
    };
    const auto whileHeld = [this](InputAction& action, Event<bool>& raise) {
        action.Performed.Add(this, [&raise] { raise(true); });
        action.Canceled.Add(this, [&raise] { raise(false); });
    };

    const auto& vehicle = inputActions->Vehicle;
    onPress(vehicle.StartStopEngine, Vexo_Events::OnStartStopEngine);
    onPress(vehicle.LowBeamLights, Vexo_Events::OnLowBeamHeadlights);
    onPress(vehicle.HighBeamLights, Vexo_Events::OnHighBeamHeadlights);
    onPress(vehicle.IndicatorLeft, Vexo_Events::OnIndicatorLeft);
    onPress(vehicle.IndicatorRight, Vexo_Events::OnIndicatorRight);
    onPress(vehicle.IndicatorHazard, Vexo_Events::OnIndicatorHazard);
    onPress(vehicle.InteriorLights, Vexo_Events::OnInteriorlights);
    onPress(vehicle.GearShiftUp, Vexo_Events::OnGearShiftUp);
    onPress(vehicle.GearShiftDown, Vexo_Events::OnGearShiftDown);
    onPress(vehicle.TrailerDetach, Vexo_Events::OnTrailerDetach);
    whileHeld(vehicle.NGear, Vexo_Events::OnNGear);

    onPress(inputActions->Camera.ChangeCamera, Vexo_Events::OnChangeCamera);
    whileHeld(inputActions->Camera.LookBack, Vexo_Events::OnLookBack);

    whileHeld(inputActions->Optional.SlowMotion, Vexo_Events::OnSlowMotion);
    onPress(inputActions->Optional.Record, Vexo_Events::OnRecord);
    onPress(inputActions->Optional.Replay, Vexo_Events::OnReplay);
}

void Vexo_InputManager::UnsubscribeFromEvents() {
    if (!inputActions || !std::exchange(_eventsSubscribed, false)) {
        return;
    }
    // Goes through the asset's maps instead of the list above, so a newly subscribed action needs
    // no matching line here.
    for (InputActionMap& map : inputActions->asset.Maps()) {
        for (InputAction& action : map.actions) {
            action.Performed.Remove(this);
            action.Canceled.Remove(this);
        }
    }
}

void Vexo_InputManager::SetActionsEnabled(bool enabled) {
    if (!inputActions) {
        return;
    }
    // A request to enable counts only while the component itself is enabled; otherwise the actions
    // go off.
    if (enabled && IsEnabled()) {
        inputActions->Enable();
    } else {
        inputActions->Disable();
    }
}

void Vexo_InputManager::GetInputs() {
    if (!inputActions || !inputActions->IsEnabled()) {
        inputs->Reset();
        InitializeInputActions();
    } else if (Settings().mobileControllerEnabled) {
        CopyTouchControls();
    } else {
        ReadActions();
    }
}

void Vexo_InputManager::CopyTouchControls() {
    // Writes into the existing object, so holders of the shared pointer see the change. Clutch,
    // orbit and scroll aren't touched and keep their last values.
    const Vexo_Inputs& touch = *Vexo_MobileButtons::mobileInputs;
    inputs->throttleInput = touch.throttleInput;
    inputs->brakeInput = touch.brakeInput;
    inputs->steerInput = touch.steerInput;
    inputs->handbrakeInput = touch.handbrakeInput;
    inputs->boostInput = touch.boostInput;
}

// Has no null check of its own: GetInputs calls it only once the actions exist and are enabled.
void Vexo_InputManager::ReadActions() {
    const auto& vehicle = inputActions->Vehicle;
    inputs->throttleInput = vehicle.Throttle.Value();
    inputs->brakeInput = vehicle.Brake.Value();
    inputs->steerInput = vehicle.Steering.Value();
    inputs->handbrakeInput = vehicle.Handbrake.Value();
    inputs->boostInput = vehicle.NOS.Value();
    inputs->clutchInput = vehicle.Clutch.Value();

    const Vec2 orbit = inputActions->Camera.Orbit.Vector();
    inputs->orbitX = orbit.x;
    inputs->orbitY = orbit.y;
    inputs->scroll = inputActions->Camera.Zoom.Vector();
}

} // namespace tolvane
