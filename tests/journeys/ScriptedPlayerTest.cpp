/*
 * Drives the running game through the text commands of a scripted player and checks the JSON that
 * comes back. A line goes through Say, which hands it to Execute together with the fixture's game
 * and parses the answer, so that a test can read fields such as ok, error or found. The commands
 * of a test act on one game in turn, so their order matters: placing a car is refused in the menu
 * and works once the clicks have led to the gameplay view.
 */
#include "driver/Commands.h"
#include "support/JourneyTest.h"
#include "vehicles/physics/Vexo_InputManager.h"

#include <nlohmann/json.hpp>

namespace tolvane {
namespace {

using testing::HasSubstr;
using Json = nlohmann::ordered_json;

class ScriptedPlayerTest : public JourneyTest {
protected:
    // An empty answer, as a comment line gives, becomes a null Json, because parsing an empty
    // string would throw. Any other answer has to be valid JSON, or the parse throws and ends the
    // test.
    Json Say(std::string_view line) {
        const std::string answer = Execute(*game, line);
        return answer.empty() ? Json() : Json::parse(answer);
    }
};

TEST_F(ScriptedPlayerTest, EveryCommandAnswersWithOneLineAndAWrongOneSaysWhy) {
    Start();
    EXPECT_TRUE(Say("until view MainMenuScreen 60")["ok"]);
    EXPECT_EQ(Say("   # a comment"), Json());

    const Json menu = Say("state");
    for (const char* field : {"time", "scene", "views", "texts", "buttons", "gold", "on_foot", "car", "remote_cars"}) {
        EXPECT_TRUE(menu.contains(field)) << field;
    }
    EXPECT_THAT(menu["views"].get<std::vector<std::string>>(), testing::Contains("MainMenuScreen"));
    // The key is present, as the loop above checks, but holds null as long as there is no car.
    EXPECT_TRUE(menu["car"].is_null());

    EXPECT_TRUE(Say("until text 'Play'")["ok"]);
    // Presses are paired with releases here and for the pointer, so that nothing is still held
    // down when the later clicks come.
    EXPECT_TRUE(Say("key W down")["ok"]);
    EXPECT_TRUE(Say("key W up")["ok"]);
    EXPECT_TRUE(Say("type \"a b\"")["ok"]);
    EXPECT_TRUE(Say("pointer 3 down 10 10")["ok"]);
    EXPECT_TRUE(Say("pointer 3 up 10 10")["ok"]);
    EXPECT_TRUE(Say("run 0.5")["ok"]);
    EXPECT_FALSE(Say("find playButton")["found"].empty());
    const Json stats = Say("stats");
    for (const char* field :
         {"frames", "frame_ms", "triangles", "draws", "allocations_per_frame", "errors_logged", "rss_mb"}) {
        EXPECT_TRUE(stats.contains(field)) << field;
    }
    EXPECT_GT(stats["frames"], 0);

    // Pairs a faulty line with a fragment of the error it must give. They run while the menu is
    // still up: "place RunwayStart" finds nothing here, yet the same line succeeds below once the
    // gameplay view is reached.
    const std::pair<const char*, const char*> refusals[] = {
        {"fly", "There is no command 'fly'."},
        {"run -1", "SECONDS can't be negative."},
        {"run soon", "SECONDS must be a number, not 'soon'."},
        {"run 1 2", "'2' is one word too many"},
        {"key Hyperdrive down", "There is no key 'Hyperdrive'"},
        {"key W sideways", "One of down, up was expected, not 'sideways'."},
        {"click 'nothing here'", "Nothing visible is called 'nothing here'"},
        {"until view NoSuchScreen 0.1", "NoSuchScreen was not shown within 0.1 s"},
        {"place 0 0 0 90", "There is no car to place."},
        {"place RunwayStart", "Nothing is called 'RunwayStart'."},
        {"type 'open", "A quote is not closed."},
        {"pad wheel 1", "There is no pad axis 'wheel'"},
        {"pad throttle 1.5", "The throttle goes from 0 to 1, not 1.5."},
        {"pad steer -2", "The steer goes from -1 to 1, not -2."},
        {"pad brake", "VALUE is missing."},
    };
    for (const auto& [line, error] : refusals) {
        const Json answer = Say(line);
        EXPECT_FALSE(answer["ok"]) << line;
        // A missing error field reads as an empty string, so an answer without a reason fails this
        // match for its line instead of throwing.
        EXPECT_THAT(answer.value("error", ""), HasSubstr(error)) << line;
    }

    EXPECT_TRUE(Say("click playButton")["ok"]);
    EXPECT_TRUE(Say("until view ModeSelectScreen")["ok"]);
    EXPECT_TRUE(Say("click singleplayerButton")["ok"]);
    EXPECT_TRUE(Say("until view GameplayScreen")["ok"]);
    EXPECT_TRUE(Say("place RunwayStart")["ok"]);
    const Json car = Say("state")["car"];
    for (const char* field :
         {"id", "position", "yaw", "speed_kmh", "max_speed_kmh", "gear", "rpm", "health", "grounded"}) {
        EXPECT_TRUE(car.contains(field)) << field;
    }
    const Json marker = Say("find RunwayStart")["found"].at(0)["position"];
    // Indices 0 and 2 are compared, to within 0.5, while index 1 is left out, so the car may stand
    // higher or lower than the marker.
    EXPECT_NEAR(car["position"][0].get<float>(), marker[0].get<float>(), 0.5f);
    EXPECT_NEAR(car["position"][2].get<float>(), marker[2].get<float>(), 0.5f);
    const std::filesystem::path picture = dataFolder.Path() / "frame.png";
    EXPECT_TRUE(Say(fmt::format("screenshot '{}'", picture.string()))["ok"]);
    // The size shows that a picture was really written, which the ok alone would not; file_size
    // throws if the file does not exist.
    EXPECT_GT(std::filesystem::file_size(picture), 10'000u);

    // The pad's trigger and stick reach the car's input record as a gamepad's do, and stay where they were put.
    const Vexo_Inputs& driver = *Vexo_InputManager::Instance()->inputs;
    EXPECT_TRUE(Say("pad throttle 0.5")["ok"]);
    EXPECT_TRUE(Say("pad steer -1")["ok"]);
    EXPECT_TRUE(Say("run 3")["ok"]);
    // The reference was taken before the pad commands and is no copy, so it shows 0.5 here and 0
    // once the throttle has been let go below.
    EXPECT_NEAR(driver.throttleInput, 0.5f, 1e-4f);
    EXPECT_NEAR(driver.steerInput, -1.0f, 1e-4f);
    EXPECT_GT(Say("state")["car"]["speed_kmh"].get<float>(), 10.0f);
    EXPECT_TRUE(Say("pad throttle 0")["ok"]);
    EXPECT_TRUE(Say("pad brake 1")["ok"]);
    EXPECT_TRUE(Say("run 0.1")["ok"]);
    EXPECT_EQ(driver.throttleInput, 0.0f);
    EXPECT_NEAR(driver.brakeInput, 1.0f, 1e-4f);

    // Quitting raises a request on the engine and leaves the game object alive, so the flag can
    // still be read afterwards.
    EXPECT_TRUE(Say("quit")["ok"]);
    EXPECT_TRUE(game->GetEngine().IsQuitRequested());
}

// No run stands between reaching a view and clicking in it. If "until view" returned while the
// view did not yet take input, the click after it would be refused, and the message would name the
// line and its error.
TEST_F(ScriptedPlayerTest, AViewIsReachedWhenItTakesInputSoThatAClickCanFollowAtOnce) {
    Start();
    for (const char* line : {"until view MainMenuScreen", "click playButton", "until view ModeSelectScreen",
                             "click singleplayerButton", "until view RateUsPopup", "click closeButton"}) {
        const Json answer = Say(line);
        EXPECT_TRUE(answer["ok"]) << line << ": " << answer.value("error", "");
    }
}

} // namespace
} // namespace tolvane
