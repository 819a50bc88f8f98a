/*
 * Turns the action asset into C++ members: three maps with references to their named actions, and
 * three listener interfaces with one callback per action. Bind ties the two together by the
 * action's name in the asset and a pointer to the callback. The maps look their actions up while
 * they are constructed, so a wrong name shows then and not at first use. Other code can also use
 * the references directly, to read a value or to subscribe.
 */
#pragma once

#include "engine/input/InputActionSet.h"
#include "vehicles/physics/Vexo_ActionMap.h"

namespace tolvane {

// The bodies are empty, so a listener overrides just the callbacks it needs. A new action takes a
// callback here, a Bind line in VehicleActions and an entry in the asset; without that entry,
// construction throws.
class IVehicleActions {
public:
    virtual void OnThrottle(const Vexo_ActionCall&) {}
    virtual void OnBrake(const Vexo_ActionCall&) {}
    virtual void OnSteering(const Vexo_ActionCall&) {}
    virtual void OnHandbrake(const Vexo_ActionCall&) {}
    virtual void OnStartStopEngine(const Vexo_ActionCall&) {}
    virtual void OnLowBeamLights(const Vexo_ActionCall&) {}
    virtual void OnInteriorLights(const Vexo_ActionCall&) {}
    virtual void OnHighBeamLights(const Vexo_ActionCall&) {}
    virtual void OnIndicatorRight(const Vexo_ActionCall&) {}
    virtual void OnIndicatorLeft(const Vexo_ActionCall&) {}
    virtual void OnIndicatorHazard(const Vexo_ActionCall&) {}
    virtual void OnGearShiftUp(const Vexo_ActionCall&) {}
    virtual void OnGearShiftDown(const Vexo_ActionCall&) {}
    virtual void OnNOS(const Vexo_ActionCall&) {}
    virtual void OnTrailerDetach(const Vexo_ActionCall&) {}
    virtual void OnNGear(const Vexo_ActionCall&) {}
    virtual void OnFirstGear(const Vexo_ActionCall&) {}
    virtual void OnSecondGear(const Vexo_ActionCall&) {}
    virtual void OnThirdGear(const Vexo_ActionCall&) {}
    virtual void OnFourthGear(const Vexo_ActionCall&) {}
    virtual void OnFifthGear(const Vexo_ActionCall&) {}
    virtual void OnSixthGear(const Vexo_ActionCall&) {}
    virtual void OnRGear(const Vexo_ActionCall&) {}
    virtual void OnClutch(const Vexo_ActionCall&) {}

protected:
    // Protected and not virtual, so a listener can't be deleted through this interface; its owner
    // deletes it by its own type.
    ~IVehicleActions() = default;
};

// Pairs with CameraActions as IVehicleActions does with VehicleActions.
class ICameraActions {
public:
    virtual void OnOrbit(const Vexo_ActionCall&) {}
    virtual void OnChangeCamera(const Vexo_ActionCall&) {}
    virtual void OnLookBack(const Vexo_ActionCall&) {}
    virtual void OnZoom(const Vexo_ActionCall&) {}

protected:
    ~ICameraActions() = default;
};

class IOptionalActions {
public:
    virtual void OnSlowMotion(const Vexo_ActionCall&) {}
    virtual void OnRecord(const Vexo_ActionCall&) {}
    virtual void OnReplay(const Vexo_ActionCall&) {}

protected:
    ~IOptionalActions() = default;
};

/// The driving actions of assets/input/Vexo_InputActions.json, by name. They start disabled, and go with this object.
class Vexo_InputActions {
public:
    // The inherited constructor takes the asset and the map's name. The base is ready before the
    // members' initialisers run, which is what lets each of them call Bind. Because the members
    // are references, the struct can't be assigned.
    struct VehicleActions : Vexo_ActionMap<IVehicleActions> {
        using Vexo_ActionMap::Vexo_ActionMap;

        InputAction& Throttle = Bind("Throttle", &IVehicleActions::OnThrottle);
        InputAction& Brake = Bind("Brake", &IVehicleActions::OnBrake);
        InputAction& Steering = Bind("Steering", &IVehicleActions::OnSteering);
        InputAction& Handbrake = Bind("Handbrake", &IVehicleActions::OnHandbrake);
        InputAction& StartStopEngine = Bind("Start/Stop Engine", &IVehicleActions::OnStartStopEngine);
        InputAction& LowBeamLights = Bind("Low Beam Lights", &IVehicleActions::OnLowBeamLights);
        InputAction& InteriorLights = Bind("Interior Lights", &IVehicleActions::OnInteriorLights);
        InputAction& HighBeamLights = Bind("High Beam Lights", &IVehicleActions::OnHighBeamLights);
        InputAction& IndicatorRight = Bind("Indicator Right", &IVehicleActions::OnIndicatorRight);
        InputAction& IndicatorLeft = Bind("Indicator Left", &IVehicleActions::OnIndicatorLeft);
        InputAction& IndicatorHazard = Bind("Indicator Hazard", &IVehicleActions::OnIndicatorHazard);
        InputAction& GearShiftUp = Bind("Gear Shift Up", &IVehicleActions::OnGearShiftUp);
        InputAction& GearShiftDown = Bind("Gear Shift Down", &IVehicleActions::OnGearShiftDown);
        InputAction& NOS = Bind("NOS", &IVehicleActions::OnNOS);
        InputAction& TrailerDetach = Bind("Trailer Detach", &IVehicleActions::OnTrailerDetach);
        InputAction& NGear = Bind("N Gear", &IVehicleActions::OnNGear);
        // The string is what gets looked up, not the member's name: the numbered gears are spelled
        // without a space, though N Gear has one.
        InputAction& FirstGear = Bind("1stGear", &IVehicleActions::OnFirstGear);
        InputAction& SecondGear = Bind("2ndGear", &IVehicleActions::OnSecondGear);
        InputAction& ThirdGear = Bind("3rdGear", &IVehicleActions::OnThirdGear);
        InputAction& FourthGear = Bind("4thGear", &IVehicleActions::OnFourthGear);
        InputAction& FifthGear = Bind("5thGear", &IVehicleActions::OnFifthGear);
        InputAction& SixthGear = Bind("6thGear", &IVehicleActions::OnSixthGear);
        InputAction& RGear = Bind("RGear", &IVehicleActions::OnRGear);
        InputAction& Clutch = Bind("Clutch", &IVehicleActions::OnClutch);
    };

    // Built as VehicleActions is, over the Camera map. The input manager reads Orbit and Zoom as
    // two-dimensional vectors, and takes the other two as events.
    struct CameraActions : Vexo_ActionMap<ICameraActions> {
        using Vexo_ActionMap::Vexo_ActionMap;

        InputAction& Orbit = Bind("Orbit", &ICameraActions::OnOrbit);
        InputAction& ChangeCamera = Bind("Change Camera", &ICameraActions::OnChangeCamera);
        InputAction& LookBack = Bind("Look Back", &ICameraActions::OnLookBack);
        InputAction& Zoom = Bind("Zoom", &ICameraActions::OnZoom);
    };

    // The input manager treats SlowMotion as held, with a press and a release, and the other two
    // as single presses.
    struct OptionalActions : Vexo_ActionMap<IOptionalActions> {
        using Vexo_ActionMap::Vexo_ActionMap;

        InputAction& SlowMotion = Bind("Slow Motion", &IOptionalActions::OnSlowMotion);
        InputAction& Record = Bind("Record", &IOptionalActions::OnRecord);
        InputAction& Replay = Bind("Replay", &IOptionalActions::OnReplay);
    };

    /// Both throw when the asset is broken, or lacks a map or an action.
    Vexo_InputActions();
    explicit Vexo_InputActions(std::string_view json) : asset(json) {}

    // Acts on the whole asset, so the three maps go on and off together.
    void Enable() { asset.Enable(); }
    void Disable() { asset.Disable(); }
    bool IsEnabled() const { return asset.IsEnabled(); }

    // Looks the scheme up by name at each call; nothing is cached here.
    const ControlScheme* KeyboardMouseScheme() const { return asset.FindScheme("Keyboard Mouse"); }
    const ControlScheme* GamepadScheme() const { return asset.FindScheme("Gamepad"); }
    const ControlScheme* G920Scheme() const { return asset.FindScheme("G920"); }
    const ControlScheme* OculusQuestScheme() const { return asset.FindScheme("Oculus Quest"); }

    // Must stay above the maps: members are built in the order of declaration, and each map takes
    // the asset in its constructor. Destruction runs the other way, so the maps go first.
    InputActionSet asset;
    VehicleActions Vehicle{asset, "Vehicle"};
    CameraActions Camera{asset, "Camera"};
    OptionalActions Optional{asset, "Optional"};
};

} // namespace tolvane
