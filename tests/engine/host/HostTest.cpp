/*
 * Checks the host's link to the platform: SDL events and virtual pads become input values, a
 * signal becomes a quit request, and environment settings and saved pictures come out as expected.
 * Input travels from SDL's queue through Host::Poll, and a frame is then run before the tests read
 * Input. The tests touch process-wide state such as the screen size, environment variables and SDL
 * hints, so the fixtures put it back when they end.
 */
#include "engine/host/Host.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "support/EngineTest.h"

#include <SDL2/SDL.h>
#include <sched.h>

#include <csignal>
#include <fstream>

namespace tolvane {
namespace {

class HostTest : public EngineTest {
protected:
    // The small host below changes the shared screen size, which later tests would otherwise
    // inherit.
    ~HostTest() override { Screen::SetSize({1280, 720}); }

    // SDL copies the event into its queue, so a local one will do. The poll must come before the
    // frame, or the frame would run without the event.
    void Send(SDL_Event event) {
        SDL_PushEvent(&event);
        host.Poll();
        RunFrames();
    }

    Host host{{.size = {200, 100}, .offscreen = true}};
};

TEST_F(HostTest, DeviceEventsReachInputWithYUp) {
    Send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_LSHIFT}}});
    EXPECT_TRUE(Input::IsKeyDown("Shift"));

    Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = 30, .y = 10}});
    EXPECT_TRUE(Input::Mouse().pressed);
    // SDL counts y from the top and Input from the bottom, so 10 in a window 100 high becomes 90.
    EXPECT_EQ(Input::Mouse().position, Vec2(30.0f, 90.0f));

    // SDL's stick axis is negative when pushed up, so the lowest raw value must read as a full +1.
    Send({.caxis = {.type = SDL_CONTROLLERAXISMOTION, .axis = SDL_CONTROLLER_AXIS_LEFTY, .value = -32768}});
    EXPECT_EQ(Input::Value("gamepad/leftStick/y"), 1.0f);

    // SDL's finger ids may be large or negative, so touches get small numbers of their own. The
    // second finger keeps id 1 after the first is lifted. Its place is 0.5 * 200 = 100 across and
    // (1 - 0.25) * 100 = 75 up.
    Send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 9000}});
    Send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = -7, .x = 0.5f, .y = 0.25f}});
    Send({.tfinger = {.type = SDL_FINGERUP, .fingerId = 9000}});
    RunFrames();
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].id, 1);
    EXPECT_EQ(Input::Touches()[0].position, Vec2(100.0f, 75.0f));
}

class HostChoicesTest : public EngineTest {
protected:
    ~HostChoicesTest() override {
        for (const auto& [name, value] : _before) {
            // A variable that was not set before is removed again, since an empty value would not
            // be the same as none.
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
        Screen::SetSize({1280, 720});
    }

private:
    // The value is copied into a string because the pointer from getenv may become invalid once
    // setenv changes the variable.
    static std::optional<std::string> Read(const char* name) {
        return std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> _before{{"mesa_glthread", Read("mesa_glthread")},
                                                                            {"LP_NUM_THREADS", Read("LP_NUM_THREADS")}};
};

TEST_F(HostChoicesTest, TheDriverThreadsGlCallsAndLeavesProcessorsToThemUnlessThePlayerChoseOtherwise) {
    cpu_set_t usable;
    ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
    // Counts the processors this process may use, not all that the machine has. Two are left free
    // but at least one thread remains: 8 give 6, and 2 give 1.
    const std::string pixelThreads = std::to_string(std::max(CPU_COUNT(&usable) - 2, 1));
    const struct {
        const char* name;
        const char* chosen;
        std::string used;
    } rows[]{{"mesa_glthread", nullptr, "true"},
             {"mesa_glthread", "false", "false"},
             {"LP_NUM_THREADS", nullptr, pixelThreads},
             {"LP_NUM_THREADS", "3", "3"}};
    for (const auto& [name, chosen, used] : rows) {
        // The variable has to be in place before the host is built, because the check follows
        // construction directly, without a poll.
        chosen ? setenv(name, chosen, 1) : unsetenv(name);
        const Host host({.size = {64, 64}, .offscreen = true});
        EXPECT_EQ(std::getenv(name), used) << name << " " << (chosen ? chosen : "unset");
    }
}

/// Some pads report a trigger at rest as the far end of its axis; it still reads released, never as pulled back.
TEST_F(HostTest, ATriggerReadsFromReleasedToPressedHome) {
    // The lower half of the axis is held at zero, and 16384 / 32767 is just over a half, which the
    // tolerance covers.
    const struct {
        Sint16 position;
        float value;
    } rows[]{{-32768, 0.0f}, {0, 0.0f}, {16384, 0.5f}, {32767, 1.0f}};
    for (const auto& [position, value] : rows) {
        Send({.caxis = {.type = SDL_CONTROLLERAXISMOTION, .axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT, .value = position}});
        EXPECT_NEAR(Input::Value("gamepad/leftTrigger"), value, 1e-4f) << position;
    }
}

/// Pads that SDL plugs in as if they were real ones.
class PadTest : public HostTest {
protected:
    PadTest() {
        // An offscreen window never has the focus, without which SDL passes on no move of a pad.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    ~PadTest() override {
        // Detaching shifts the remaining devices down, so index 0 is the next pad each time until
        // none is left.
        while (SDL_NumJoysticks() > 0) {
            SDL_JoystickDetachVirtual(0);
        }
        // This poll lets the host handle the removals while the controller subsystem is still held
        // by this fixture.
        host.Poll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    SDL_Joystick* PlugIn() {
        SDL_VirtualJoystickDesc pad{.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION,
                                    .type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                    .naxes = SDL_CONTROLLER_AXIS_MAX,
                                    .nbuttons = SDL_CONTROLLER_BUTTON_MAX};
        // Attaching returns a device index, which can shift as pads come and go, so it is turned
        // at once into an instance id that stays with the pad.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(SDL_JoystickAttachVirtualEx(&pad));
        host.Poll();
        // SDL finds a joystick by instance id only if it has been opened, so a non-null result
        // proves that the host opened it during the poll. The pointer is not to be used after the
        // pad is unplugged.
        SDL_Joystick* plugged = SDL_JoystickFromInstanceID(id);
        EXPECT_NE(plugged, nullptr) << "the host opens a pad that is plugged in";
        return plugged;
    }

    void Unplug(SDL_Joystick* pad) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        // Detaching needs the current device index, so the pad is looked up again by its lasting
        // id.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        Settle();
    }

    void Settle() {
        host.Poll();
        RunFrames();
    }

    /// SDL spreads a plugged-in pad's trigger over the whole of its axis, released at the bottom.
    static Sint16 Trigger(float pulled) {
        // Fully released gives -32768 and fully pulled 32767; a half pull lands at -0.5 and rounds
        // to -1.
        return static_cast<Sint16>(
            std::lround(SDL_JOYSTICK_AXIS_MIN + pulled * (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN)));
    }
};

TEST_F(PadTest, UnpluggingAPadLetsGoOfWhatItHeldAndOfNothingThatAnotherPadHolds) {
    SDL_Joystick* holding = PlugIn();
    SDL_Joystick* other = PlugIn();
    SDL_JoystickSetVirtualAxis(holding, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1.0f));
    SDL_JoystickSetVirtualButton(holding, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Settle();
    ASSERT_EQ(Input::Value("gamepad/rightTrigger"), 1.0f);

    // The idle pad goes first, to show that its removal does not simply reset every control. Only
    // when the holding pad goes may the values fall.
    Unplug(other);
    EXPECT_EQ(Input::Value("gamepad/rightTrigger"), 1.0f);
    EXPECT_TRUE(Input::IsDown("gamepad/south"));

    Unplug(holding);
    EXPECT_EQ(Input::Value("gamepad/rightTrigger"), 0.0f);
    EXPECT_FALSE(Input::IsDown("gamepad/south"));
}

/// Of two pads, a control reads the one pushed furthest: a second pad lying on the sofa, its worn trigger twitching at
/// rest or a button tapped, takes nothing from the first pad's held trigger, stick or button.
TEST_F(PadTest, ASecondPadMovingTakesNothingFromWhatTheFirstHolds) {
    SDL_Joystick* driving = PlugIn();
    SDL_Joystick* idle = PlugIn();
    SDL_JoystickSetVirtualAxis(driving, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.5f));
    SDL_JoystickSetVirtualAxis(driving, SDL_CONTROLLER_AXIS_LEFTX, -SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualButton(driving, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Settle();

    SDL_JoystickSetVirtualAxis(idle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.05f)); // where a worn one rests
    SDL_JoystickSetVirtualAxis(idle, SDL_CONTROLLER_AXIS_LEFTX, 2000);
    SDL_JoystickSetVirtualButton(idle, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // Polled between press and release so that the host handles the two separately, as with a real
    // tap.
    host.Poll();
    SDL_JoystickSetVirtualButton(idle, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    Settle();
    EXPECT_NEAR(Input::Value("gamepad/rightTrigger"), 0.5f, 1e-3f);
    EXPECT_EQ(Input::Value("gamepad/leftStick/x"), -1.0f);
    EXPECT_TRUE(Input::IsDown("gamepad/south"));

    // The pad that let go is read again, as its own events would have left it.
    SDL_JoystickSetVirtualAxis(driving, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.0f));
    SDL_JoystickSetVirtualButton(driving, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    Settle();
    // The idle pad sends nothing new here. Its earlier 0.05 must have been remembered, or be read
    // afresh, once the stronger pull is gone.
    EXPECT_NEAR(Input::Value("gamepad/rightTrigger"), 0.05f, 1e-3f);
    EXPECT_FALSE(Input::IsDown("gamepad/south"));
}

TEST_F(HostTest, ATerminationSignalAsksToQuit) {
    EXPECT_FALSE(host.Poll().quitRequested);
    // By default SIGTERM would end the test process, so surviving this line already shows that the
    // signal is caught. The first poll rules out a request left over from before.
    std::raise(SIGTERM);
    EXPECT_TRUE(host.Poll().quitRequested);
}

TEST_F(HostTest, PicturesAreSavedTheRightWayUpOrNotAtAll) {
    const std::filesystem::path file = engine->DataPath() / "picture.png";
    // The single red corner in a picture of unequal sides makes a flip, a mirroring or a swap of
    // rows and columns on one side of the round trip show up in the comparison.
    Image image(2, 3, Color::Blue);
    image.At(1, 0) = Color::Red;
    image.SavePng(file);

    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(stream), {});
    const std::optional<Image> read = Image::Decode(bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::ranges::equal(read->Pixels(), image.Pixels()));

    // The folder does not exist, and the failed write must be reported by an exception.
    EXPECT_THROW(host.Screenshot(engine->DataPath() / "missing" / "picture.png"), std::runtime_error);
}

} // namespace
} // namespace tolvane
