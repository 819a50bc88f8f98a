/*
 * Feeds raw key, pointer and control events in and checks what the input state and the actions
 * make of them. Events go in through InputFeed and wait there until RunFrames, which updates what
 * Input reports for that frame and calls the actions' listeners. WatchedAction writes those calls
 * down as letters, so a test can compare the whole order of events with one string. The last test
 * needs no engine and checks which action assets are refused.
 */
#include "engine/input/InputActionSet.h"
#include "engine/input/InputFeed.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using testing::ElementsAre;
using InputTest = EngineTest;

/// An enabled action that notes its events: S started, P performed, C canceled.
struct WatchedAction : InputAction {
    // The listeners hold this, so a watched action must stay where it was built; that is why one
    // that has to die early lives behind a pointer. They are added before Enable, so that no event
    // can be missed.
    WatchedAction(Kind kind, std::vector<InputBinding> bindings) : InputAction("Watched", kind, std::move(bindings)) {
        Started.Add([this] { events += 'S'; });
        Performed.Add([this] { events += 'P'; });
        Canceled.Add([this] { events += 'C'; });
        Enable();
    }

    std::string events;
};

TEST_F(InputTest, TapsWithinOneFrameAreAllSeen) {
    WatchedAction jump(InputAction::Kind::Button, {InputBinding::Key("Space")});
    // Press, release, press, repeat, release. The repeat adds a third keystroke but must not start
    // the action again. The feed also takes the key's name in another case than the binding does.
    for (const bool down : {true, false, true, true, false}) {
        InputFeed::Key("space", down);
    }
    EXPECT_FALSE(Input::WasKeyPressed("Space")) << "events wait for the next frame";
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed("Space") && Input::WasKeyReleased("Space") && !Input::IsKeyDown("Space"));
    EXPECT_EQ(jump.events, "SPCSPC");
    EXPECT_EQ(Input::Keystrokes().size(), 3u) << "a repeat is a keystroke too";
    RunFrames();
    EXPECT_FALSE(Input::WasKeyPressed("Space") || Input::WasKeyReleased("Space"));
    EXPECT_TRUE(Input::Keystrokes().empty());
}

TEST_F(InputTest, ShiftIsHeldWhileEitherSideIs) {
    InputFeed::Key("Left Shift", true);
    InputFeed::Key("right shift", true);
    // One side goes up while the other is still down, so the shared name must stay down and report
    // no release.
    InputFeed::Key("Left Shift", false);
    RunFrames();
    EXPECT_TRUE(Input::IsKeyDown("Shift") && !Input::WasKeyReleased("Shift"));
    InputFeed::Key("Right Shift", false);
    RunFrames();
    EXPECT_FALSE(Input::IsKeyDown("Shift"));
}

TEST_F(InputTest, FingersAreTrackedApartAndLingerForTheFrameOfTheirLift) {
    // The finger that came down first is the primary one, although the other has the lower id.
    InputFeed::PointerDown(3, {10, 10});
    InputFeed::PointerDown(0, {500, 20});
    InputFeed::PointerMove(7, {1, 1}); // never came down
    RunFrames();
    InputFeed::PointerMove(3, {15, 10});
    InputFeed::PointerUp(3, {18, 14});
    RunFrames();
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_TRUE(Input::PrimaryPointer().released);
    // The move and the lift fall into one frame and add up: from (10, 10) to (18, 14).
    EXPECT_EQ(Input::PrimaryPointer().delta, Vec2(8, 4));
    RunFrames();
    // Only now is the lifted finger gone and the other takes over. It has been down since the
    // first frame, so it is not reported as pressed again.
    EXPECT_EQ(Input::PrimaryPointer().id, 0);
    EXPECT_TRUE(Input::PrimaryPointer().down && !Input::PrimaryPointer().pressed);
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingWithoutAClick) {
    WatchedAction walk(InputAction::Kind::Value, {InputBinding::Keys("W", "S", "A", "D")});
    InputFeed::Key("W", true);
    InputFeed::Key("A", true);
    InputFeed::PointerDown(Pointer::MouseId, {5, 5});
    RunFrames();
    EXPECT_EQ(walk.Vector(), Vec2(-1, 1));
    InputFeed::ReleaseAll();
    RunFrames();
    // W starts and performs, A changes the value and performs again, and letting go of both
    // cancels just once, without a P for the value in between.
    EXPECT_EQ(walk.events, "SPPC");
    EXPECT_THAT(Input::PointerEvents(), ElementsAre(testing::Field(&PointerEvent::phase, PointerPhase::Cancel)));
    EXPECT_FALSE(Input::Mouse().down);
}

TEST_F(InputTest, ActionsIgnoreTypingAndPressesFromBeforeTheyWereEnabled) {
    InputFeed::Key("E", true);
    RunFrames();
    WatchedAction use(InputAction::Kind::Button, {InputBinding::Key("E"), InputBinding::Control("gamepad/south")});
    RunFrames();
    // The key is let go and pressed afresh, so this press would count if the keyboard were not
    // captured for typing.
    InputFeed::Key("E", false);
    Input::CaptureKeyboard(true);
    InputFeed::Key("E", true);
    RunFrames();
    EXPECT_EQ(use.events, "");
    // Capturing the keyboard leaves the gamepad alone. Nothing releases the control afterwards, so
    // the C comes from disabling the action.
    InputFeed::Control("gamepad/south", 1.0f);
    RunFrames();
    use.Disable();
    EXPECT_EQ(use.events, "SPC");
}

TEST_F(InputTest, AStickWobblingAboutThePressPointPressesOnce) {
    WatchedAction beams(InputAction::Kind::Button, {{.negative = "gamepad/leftStick/y", .oneSided = true}});
    // After the press at 0.52 the dips to 0.48 and 0.4 do not let go, but 0.3 does, so the release
    // point lies clearly below the press point. The binding takes the axis's negative side, hence
    // the sign.
    for (const float down : {0.52f, 0.48f, 0.53f, 0.4f, 0.51f, 0.3f, 0.55f}) {
        InputFeed::Control("gamepad/leftStick/y", -down);
        RunFrames();
    }
    EXPECT_EQ(beams.events, "SPCSP") << "let go at 0.3 and pressed again at 0.55";
}

TEST_F(InputTest, AListenerMayDestroyAnotherActionOrThrow) {
    WatchedAction first(InputAction::Kind::Button, {InputBinding::Key("E")});
    auto second = std::make_unique<WatchedAction>(InputAction::Kind::Button, std::vector{InputBinding::Key("E")});
    WatchedAction third(InputAction::Kind::Button, {InputBinding::Key("E")});
    // This runs while the key's press is being handed round, so the second action goes away in the
    // middle of it. Neither that nor the exception may keep the third from its turn.
    first.Performed.Add([&] {
        second.reset();
        throw std::runtime_error("broken listener");
    });
    InputFeed::Key("E", true);
    RunFrames();
    EXPECT_EQ(third.events, "SP");
    EXPECT_TRUE(log.Contains("broken listener"));
    log.Clear();
}

TEST(InputActionSetTest, RefusesBrokenAssets) {
    // The third asset has another version than the second, so that its unknown action type can be
    // what it fails on.
    for (const char* json : {"", R"({"version": 2, "name": "", "controlSchemes": [], "maps": []})",
                             R"({"version": 1, "name": "", "controlSchemes": [],
                                 "maps": [{"name": "", "actions": [{"name": "", "type": "Dial", "bindings": []}]}]})"}) {
        EXPECT_THROW(InputActionSet{json}, std::exception) << json;
    }
}

} // namespace
} // namespace tolvane
