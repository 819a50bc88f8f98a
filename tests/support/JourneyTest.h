#pragma once

#include "driver/Driver.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace tolvane {

/// The whole game from its first frame, on virtual time, played through pointers and keys as `game`. A step that can't
/// be done throws and so fails the test, as does an unhandled exception in the log.
/// Ads end at once unless a test changes `options` before it starts.
class JourneyTest : public testing::Test {
protected:
    JourneyTest();
    ~JourneyTest() override;
    /// Quits the game while the test's own fixture is still whole: a quitting game still raises events (a drift ends,
    /// its gold is paid), and the listeners that a test added may hold the fixture's members.
    void TearDown() override;

    /// Starts the game, after quitting the one that runs. The data folder stays.
    void Start();
    /// Start, and on until the garage's menu is up.
    void StartInGarage();
    /// From the garage's menu until the car can be driven.
    void DriveIntoCity();
    void StartInCity();
    /// Hides the rating question that greets the city, at once.
    void SetRatingAside();
    /// Closes the rating question, as a player does, when it is up, and lets it go.
    void CloseRating();
    /// Holds exactly those of w, a, s, d and space (a ' ') down for that long; the rest go up.
    void Hold(std::string_view keys, double seconds);
    /// In drift mode, in the drift yard: a run-up, a flick to the right on the handbrake, a held slide, and let go.
    void DriftInTheYard();
    /// From driving, by way of the pause screen, until the garage's menu is up.
    void GoHome();

    /// Whether exactly one button of that name can be pressed now.
    bool Offers(std::string_view button) const;
    /// The parameters of each analytics event of that name reported so far, oldest first.
    std::vector<nlohmann::json> Reported(std::string_view eventName) const;

    LogCapture log;
    TemporaryFolder dataFolder;
    GameOptions options;
    std::optional<Driver> game;
};

} // namespace tolvane
