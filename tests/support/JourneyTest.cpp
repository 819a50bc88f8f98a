#include "support/JourneyTest.h"

namespace tolvane {

JourneyTest::JourneyTest()
    : options{.dataFolder = dataFolder.Path(),
              .adOutcome = AdOutcome::Instant,
              .seed = 1,
              .realTime = false,
              .render = false} {}

JourneyTest::~JourneyTest() {
    game.reset();
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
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

void JourneyTest::GoHome() {
    game->Click("pauseButton");
    game->UntilView("PauseScreen");
    game->Click("homeButton");
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
}

} // namespace tolvane
