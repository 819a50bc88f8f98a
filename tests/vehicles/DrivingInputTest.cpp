/*
 * Feeds keys, gamepads, wheels, tilt and touches in and checks the driving values that the input
 * manager makes of them. Raw values enter through InputFeed or the canvas's pointer helpers,
 * frames run so that the manager can take them up, and the tests then read its one inputs object
 * or count the events it raises. Touch tests have to choose a layout and show the controls before
 * they look up a button's position.
 */
#include "content/screens/DrivingControls.h"
#include "engine/input/InputFeed.h"
#include "support/CanvasTest.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_InputManager.h"
#include "vehicles/physics/Vexo_MobileButtons.h"
#include "vehicles/physics/Vexo_Settings.h"
#include "vehicles/physics/Vexo_UI_Controller.h"

namespace tolvane {
namespace {

using Layout = Vexo_Settings::MobileController;

class DrivingInputTest : public CanvasTest {
protected:
    // The value stays in force until it is fed anew or released, so a fed key counts as held.
    void Feed(std::string_view control, float value) {
        InputFeed::Control(control, value);
        RunFrames();
    }

    void ShowTouchControls(Layout layout) {
        // The settings are written before the canvas is shown, and two frames pass so that the
        // controls are in place when At() measures them.
        Vexo_Core::Settings().mobileControllerEnabled = true;
        Vexo_Core::Settings().mobileController = layout;
        Show();
        RunFrames(2);
    }

    Vec2 At(std::string_view name) const { return CenterOf(kit::Box(*ui.Object().FindDescendant(name))); }

    kit::Node<Vexo_MobileButtons> controls = BuildDrivingControls(ui);
    // Members initialise in the order of declaration: the manager must exist by now, and inputs is
    // reached through it.
    Vexo_InputManager& manager = *Vexo_InputManager::Instance();
    const Vexo_Inputs& inputs = *manager.inputs;
};

TEST_F(DrivingInputTest, EverySchemeDrives) {
    struct Row {
        const char* control;
        float value;
        // A pointer to member lets one loop read a different field for each row.
        float Vexo_Inputs::* input;
        float expected;
    };
    // The stick's expected values fit a dead zone of 0.125 with the rest stretched to 1: (0.5625 -
    // 0.125) / 0.875 = 0.5. The wheel's pedals fit 1 - z, held to 1 at most: 0.25 gives 0.75, and
    // -1 gives 1.
    for (const Row& row : std::initializer_list<Row>{
             {"key/W", 1.0f, &Vexo_Inputs::throttleInput, 1.0f},
             {"key/Down", 1.0f, &Vexo_Inputs::brakeInput, 1.0f},
             {"key/A", 1.0f, &Vexo_Inputs::steerInput, -1.0f},
             {"key/Space", 1.0f, &Vexo_Inputs::handbrakeInput, 1.0f},
             {"gamepad/rightTrigger", 0.4f, &Vexo_Inputs::throttleInput, 0.4f},
             {"gamepad/leftTrigger", 0.08f, &Vexo_Inputs::brakeInput, 0.0f}, // a worn trigger that rests pressed
             {"gamepad/leftStick/x", 0.1f, &Vexo_Inputs::steerInput, 0.0f},
             {"gamepad/leftStick/x", -0.5625f, &Vexo_Inputs::steerInput, -0.5f},
             {"gamepad/rightStick/y", 1.0f, &Vexo_Inputs::orbitY, 1.0f},
             {"joystick/stick/y", -1.0f, &Vexo_Inputs::throttleInput, 0.0f},
             {"g920/z", 1.0f, &Vexo_Inputs::brakeInput, 0.0f}, // a wheel's pedals rest at 1
             {"g920/z", 0.25f, &Vexo_Inputs::brakeInput, 0.75f},
             {"g920/rz", -1.0f, &Vexo_Inputs::clutchInput, 1.0f},
             {"vr/right/secondaryButton", 1.0f, &Vexo_Inputs::boostInput, 1.0f},
         }) {
        Feed(row.control, row.value);
        EXPECT_NEAR(inputs.*row.input, row.expected, 1e-5f) << row.control;
        // Releasing is not the same as feeding 0, which on a wheel's pedal would mean pressed. It
        // also keeps the rows from affecting each other.
        InputFeed::Release(row.control);
        RunFrames();
        EXPECT_EQ(inputs.*row.input, 0.0f) << row.control << " unplugged";
    }
}

TEST_F(DrivingInputTest, LosingFocusLetsGoOfPedalsAndHeldButtons) {
    std::vector<bool> lookBack;
    Vexo_Events::OnLookBack.Add([&](bool state) { lookBack.push_back(state); });
    Feed("key/W", 1.0f);
    Feed("key/B", 1.0f);
    engine->SetFocused(false);
    RunFrames();
    EXPECT_EQ(inputs.throttleInput, 0.0f);
    EXPECT_THAT(lookBack, testing::ElementsAre(true, false));
    // W was not released in the meantime, so the throttle returns without a new key press.
    engine->SetFocused(true);
    RunFrames();
    EXPECT_EQ(inputs.throttleInput, 1.0f);
}

TEST_F(DrivingInputTest, TheManagerWorksAgainAfterBeingSwitchedOffAndTurnsDuplicatesAway) {
    int shifts = 0;
    Vexo_Events::OnGearShiftUp.Add([&] { ++shifts; });
    RunFrames();
    manager.SetEnabled(false);
    RunFrames();
    manager.SetEnabled(true);
    const Ref<SceneObject> duplicate = SceneObject::Create("Duplicate");
    duplicate->AddComponent<Vexo_InputManager>();
    TapKey("Left Shift");
    Feed("key/W", 1.0f);
    EXPECT_EQ(inputs.throttleInput, 1.0f);
    // A count of 0 would mean that the manager lost its subscriptions when switched off, and 2
    // that it or the duplicate listens twice.
    EXPECT_EQ(shifts, 1);
    EXPECT_FALSE(duplicate);
}

TEST_F(DrivingInputTest, CallbacksHearEveryStageOnce) {
    struct Listener final : IVehicleActions {
        void OnFirstGear(const Vexo_ActionCall&) override { ++calls; }
        int calls = 0;
    } first, second;
    Vexo_InputActions actions;
    actions.Vehicle.Enable();
    actions.Vehicle.AddCallbacks(first);
    actions.Vehicle.AddCallbacks(first);
    Feed("g920/button13", 1.0f);
    // Although added twice, first hears the press as two calls, one for each stage. SetCallbacks
    // then replaces it, so the release reaches second alone.
    actions.Vehicle.SetCallbacks(second);
    Feed("g920/button13", 0.0f);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(DrivingInputTest, WithoutTouchTheControlsAreHidden) {
    Show();
    RunFrames();
    EXPECT_THAT(controls.Object().GetComponentsInChildren<Vexo_UI_Controller>(), testing::IsEmpty());
}

TEST_F(DrivingInputTest, TouchPedalsRampUnderTwoFingersAndReplaceOnlyTheDrivingKeys) {
    ShowTouchControls(Layout::TouchScreen);
    int cameraChanges = 0;
    Vexo_Events::OnChangeCamera.Add([&] { ++cameraChanges; });
    TapKey("C");
    Feed("key/S", 1.0f);
    EXPECT_EQ(cameraChanges, 1);
    EXPECT_EQ(inputs.brakeInput, 0.0f);

    Press(At("gasButton"), 0);
    Press(At("leftButton"), 1);
    // The pedal ramps instead of jumping: about half after two frames, full by the end. Lifting
    // the second finger centres the steering while the first still holds the throttle.
    RunFrames(2);
    EXPECT_NEAR(inputs.throttleInput, 0.5f, 0.01f);
    RunFor(0.2);
    EXPECT_EQ(inputs.steerInput, -1.0f);
    Release(At("leftButton"), 1);
    RunFor(0.2);
    EXPECT_EQ(inputs.steerInput, 0.0f);
    EXPECT_EQ(inputs.throttleInput, 1.0f);

    // The finger is still on the gas button, so the throttle must be cleared by the switching off
    // itself.
    controls->SetEnabled(false);
    RunFrames();
    EXPECT_EQ(inputs.throttleInput, 0.0f);
}

TEST_F(DrivingInputTest, ASliderPedalSnapsBack) {
    const auto pedal = controls.SliderBar("gradualGasButton").Width(400.0f);
    // The slider takes the place of the plain gas button, and a press at its middle means half
    // throttle.
    controls->gradualGasButton = pedal;
    controls->useGradualThrottle = true;
    ShowTouchControls(Layout::TouchScreen);
    Press(CenterOf(pedal));
    RunFrames();
    EXPECT_NEAR(inputs.throttleInput, 0.5f, 0.01f);
    Release(CenterOf(pedal));
    // No frame runs before this check, so the slider has to return on the release itself.
    EXPECT_EQ(pedal->Value(), 0.0f);
}

TEST_F(DrivingInputTest, TheWheelFollowsAFingerAndSpinsBackEvenAfterATap) {
    ShowTouchControls(Layout::SteeringWheel);
    const Vec2 hub = At("steeringWheel");
    Press(hub + Vec2(0, 150));
    MoveTo(hub + Vec2(150, 0));
    RunFrames(2);
    EXPECT_FLOAT_EQ(inputs.steerInput, 0.75f); // 90 of 120 degrees
    Release(hub + Vec2(150, 0));
    // The tap catches the wheel on its way back without turning it, and must not leave it stuck
    // there.
    Click(hub + Vec2(0, 150));
    RunFor(0.3);
    EXPECT_EQ(inputs.steerInput, 0.0f);
}

TEST_F(DrivingInputTest, TheStickIsLimitedToItsCircle) {
    ShowTouchControls(Layout::Joystick);
    const Vec2 center = At("joystick");
    Press(center);
    // 80 to the left gives half, so the circle's radius is 160. The next point lies 500 away and
    // is pulled back along its direction: 300 / 500 = 0.6, where limiting each axis alone would
    // give 1.
    MoveTo(center + Vec2(-80, 0));
    EXPECT_NEAR(inputs.steerInput, -0.5f, 0.01f);
    MoveTo(center + Vec2(300, 400));
    EXPECT_NEAR(inputs.steerInput, 0.6f, 0.01f);
    Release(center);
    EXPECT_EQ(inputs.steerInput, 0.0f);
}

TEST_F(DrivingInputTest, TiltingSteersAndMovesTheBrakeToTheLeftThumb) {
    ShowTouchControls(Layout::Gyro);
    InputFeed::Tilt({0.3f, -0.9f, 0.0f});
    // Leaves the steering time to settle at twice the sideways tilt, 2 * 0.3 = 0.6.
    RunFor(2.0);
    EXPECT_NEAR(inputs.steerInput, 0.6f, 0.01f);
    EXPECT_LT(At("brakeButton").x, 400.0f);

    Vexo_Core::Settings().mobileController = Layout::TouchScreen;
    RunFrames(2);
    // The device is still tilted, so the 0 comes from leaving the gyro layout, which also switches
    // the accelerometer off.
    EXPECT_EQ(inputs.steerInput, 0.0f);
    EXPECT_FALSE(Input::IsAccelerometerEnabled());
    EXPECT_GT(At("brakeButton").x, 1400.0f);
}

} // namespace
} // namespace tolvane
