/*
 * Plays the whole game for a test by pressing its buttons and keys and letting virtual time run.
 * The steps build on each other: starting leads to the garage, driving on leads to the city, and
 * going home leads back. Presses that lead to another screen are followed by a wait for its view,
 * so a step has to begin on the view where the last one ended.
 */
#include "support/JourneyTest.h"

#include "engine/storage/Files.h"
#include "gameplay/screens/RateUsPopup.h"
#include "ui/navigation/GameUIManager.h"

#include <algorithm>
#include <sstream>

namespace tolvane {

// `options` reads the path of `dataFolder`, which therefore has to be declared before it.
JourneyTest::JourneyTest()
    : options{.dataFolder = dataFolder.Path(),
              .adOutcome = AdOutcome::Instant,
              .seed = 1,
              .realTime = false,
              .render = false} {}

// Quits first, so that exceptions logged while quitting are counted too.
JourneyTest::~JourneyTest() {
    game.reset();
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

void JourneyTest::TearDown() {
    game.reset();
}

void JourneyTest::Start() {
    game.reset();
    game.emplace(options);
}

void JourneyTest::StartInGarage() {
    Start();
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
}

void JourneyTest::DriveIntoCity() {
    game->Click("playButton");
    game->UntilView("ModeSelectScreen");
    game->Click("singleplayerButton");
    game->UntilView("GameplayScreen");
    game->Run(1.0);
}

void JourneyTest::StartInCity() {
    StartInGarage();
    DriveIntoCity();
}

void JourneyTest::SetRatingAside() {
    if (const Ref<RateUsPopup> rating = GameUIManager::Instance()->GetPopup<RateUsPopup>()) {
        rating->Hide(true);
    }
}

void JourneyTest::CloseRating() {
    if (game->ShowsView("RateUsPopup")) {
        game->Click("closeButton");
        game->Run(1.0);
    }
}

// Keys stay down until the next call; an empty `keys` lets all five go.
void JourneyTest::Hold(std::string_view keys, double seconds) {
    for (const char key : std::string_view("wasd ")) {
        game->Key(key == ' ' ? "space" : std::string(1, key), keys.find(key) != std::string_view::npos);
    }
    game->Run(seconds);
}

void JourneyTest::DriftInTheYard() {
    game->Click("driftButton");
    game->Place(Pose::Facing({-495.0f, 0.0f, -235.0f}, 0.0f));
    Hold("w", 3.5);
    Hold("wd ", 0.3);
    Hold("wd", 2.5);
    Hold("", 1.0);
}

void JourneyTest::GoHome() {
    game->Click("pauseButton");
    game->UntilView("PauseScreen");
    game->Click("homeButton");
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
}

bool JourneyTest::Offers(std::string_view button) const {
    return std::ranges::count(game->Buttons(), button) == 1;
}

std::vector<nlohmann::json> JourneyTest::Reported(std::string_view eventName) const {
    std::vector<nlohmann::json> events;
    std::istringstream lines(files::ReadText(dataFolder.Path() / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        // A line that doesn't parse becomes a discarded value instead of throwing, and is skipped
        // like other kinds of lines.
        if (nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            event.is_object() && event.value("kind", "") == "event" && event.value("name", "") == eventName) {
            events.push_back(std::move(event["parameters"]));
        }
    }
    return events;
}

} // namespace tolvane
