/*
 * Plays the game with random input, one seed after another, and judges it after every step. For
 * each seed the test calls Play, which starts in the garage and alternates Step and Check until
 * the booked time is up. Step draws an action from the seeded generator and writes it to a short
 * trail; Check looks at the views, the log, the gold and the clock, and reports a breach together
 * with that trail. Both rely on the booked seconds and the state of the room service, which decide
 * what counts as stuck and which connection errors are excused.
 */
#include "engine/canvas/CanvasQuery.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventManager.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "services/rooms/RoomServer.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/onfoot/OnFootModeController.h"

#include <deque>
#include <map>
#include <random>
#include <set>

namespace tolvane {
namespace {

/// Seeds and game time come from the environment for long runs:
/// TOLVANE_RANDOM_PLAYER_SEEDS=11,12,13 TOLVANE_RANDOM_PLAYER_SECONDS=2400 journeys_tests
/// --gtest_filter='RandomPlayer*' The seed also picks the ads' outcome, so that five seeds in a row meet all of them.
std::vector<std::uint64_t> Seeds() {
    const char* text = std::getenv("TOLVANE_RANDOM_PLAYER_SEEDS");
    if (!text || !*text) {
        // Modulo 5 these give 1, 2, 3, 4 and 0, so each ad outcome is played once; only seed 5
        // plays with touch.
        return {1, 2, 3, 4, 5};
    }
    std::vector<std::uint64_t> seeds;
    std::stringstream list(text);
    for (std::string seed; std::getline(list, seed, ',');) {
        // stoull throws on a field without a number, so "1,,2" ends the test with an exception,
        // while a comma at the very end adds no field.
        seeds.push_back(std::stoull(seed));
    }
    return seeds;
}

double SecondsEach() {
    const char* text = std::getenv("TOLVANE_RANDOM_PLAYER_SECONDS");
    return text && *text ? std::stod(text) : 60.0;
}

/// Errors that the game logs on purpose, when a player does what can't be done or nothing is configured.
constexpr std::string_view ExpectedErrors[] = {
    "[MainMenu] Not enough golds to buy",
};

/// And those that it logs when the room service can't be reached.
constexpr std::string_view ExpectedWithoutRooms[] = {
    "[MultiplayerManager] Lobby join failed: ConnectionTimeout",
    "[MultiplayerManager] Lobby join failed: ConnectionFailed",
    "[MultiplayerManager] StartGame failed: ConnectionTimeout",
    "[MultiplayerManager] StartGame failed: ConnectionFailed",
};

// A line matches when it contains one of the texts, wherever it stands in the line. The count is a
// template parameter so that lists of different lengths can be passed.
template <std::size_t Count>
bool IsAmong(const std::string_view (&errors)[Count], const std::string& line) {
    return std::ranges::any_of(errors, [&](std::string_view error) { return line.find(error) != std::string::npos; });
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// Runs parallel to OutcomeNames: both are indexed with the seed modulo their length, so a new
// outcome needs its name at the same place there.
constexpr AdOutcome Outcomes[] = {AdOutcome::House, AdOutcome::Instant, AdOutcome::Skip, AdOutcome::NoFill,
                                  AdOutcome::Fail};
constexpr const char* OutcomeNames[] = {"house", "instant", "skip", "no_fill", "fail"};

/// Every other five seeds play as on a phone, with the on-screen controls.
bool Touch(std::uint64_t seed) {
    // Seeds 0 to 4 give 0 and play without touch, 5 to 9 give 1 and play with it, 10 to 14 give 2
    // and are without again.
    return seed / std::size(Outcomes) % 2 == 1;
}

/// Plays without a plan: clicks whatever can be clicked, presses the game's keys, types, drives for stretches, pauses,
/// taps anywhere, drives into the event zones, and goes between the garage, the city, the online lobby and rooms of a
/// room service of its own, which now and then goes down and comes back; and after every step checks that nothing
/// broke.
class RandomPlayer : public JourneyTest {
protected:
    // Port 0 lets the system pick a free port, and the region is filled in only afterwards because
    // the port isn't known before the server runs. Later openings ask for this same port, since
    // the game has been told of no other.
    RandomPlayer() : _roomsConfig(RoomsConfig::Generate({})) {
        OpenRoomService(0);
        _roomsConfig.regions = {{.code = "eu", .host = "127.0.0.1", .port = _rooms->Port()}};
    }

    /// How long a screen may offer no button before the player counts as stuck, and a loading screen may last.
    static constexpr double StuckSeconds = 30.0;
    static constexpr double LoadingSeconds = 60.0;
    /// How long after the room service is back the game may still tell of a connection tried while it was down.
    static constexpr double RoomsSettleSeconds = 15.0;

    // Starts everything that belongs to one seed afresh; _driven and _reached are left alone, as
    // they add up over all seeds. A failed check is not fatal, so play goes on after it and one
    // seed can report several.
    void Play(std::uint64_t seed, double seconds) {
        _random.seed(seed);
        options.seed = seed;
        options.adOutcome = Outcomes[seed % std::size(Outcomes)];
        options.touch = Touch(seed);
        options.roomsConfig = dataFolder.Path() / "rooms.config";
        // Written for each seed, because the test empties the data folder between seeds.
        _roomsConfig.Save(options.roomsConfig);
        // The seed before may have ended while the service was down.
        if (!_rooms) {
            OpenRoomService(_roomsConfig.regions.front().port);
        }
        // At 0 s of play the difference is already 15 s, which is not below RoomsSettleSeconds, so
        // no connection error is excused at the start. A value left from the last seed would lie
        // ahead of the new clock and excuse them for too long.
        _roomsBackAt = -RoomsSettleSeconds;
        _trail.clear();
        StartInGarage();
        _played = 0.0;
        _withoutWayOut = 0.0;
        _loadingSince.reset();
        while (_played < seconds && !HasFatalFailure()) {
            Step();
            Check(seed);
        }
    }

    double Played() const { return _played; }
    double Driven() const { return _driven; }
    /// The views shown, and the modes played in, of all seeds.
    const std::set<std::string>& Reached() const { return _reached; }

private:
    static constexpr const char* Keys[] = {"w",     "a",      "s",      "d", "Up", "Down", "Left",
                                           "Right", "Escape", "Return", "f", "e",  "v",    "Space"};
    static constexpr const char* Steering[] = {"a", "d", "Left", "Right"};
    static constexpr const char* Typing[] = {"a", "Night", "1234", "<b>x</b>", "Ünïcödé", "  ", "abc", "{}%s\\"};

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(_random); }

    // Stamped with the time before the step runs. Only the last 40 steps are kept, to be printed
    // when a check fails.
    void Note(std::string step) {
        _trail.push_back(fmt::format("{:8.2f} s  {}", _played, std::move(step)));
        if (_trail.size() > 40) {
            _trail.pop_front();
        }
    }

    // The whole stretch counts as driven when there is a car at its end.
    void Run(double seconds) {
        game->Run(seconds);
        _played += seconds;
        if (game->Car()) {
            _driven += seconds;
        }
    }

    // Runs nothing itself: it books two frames for a Click or PressKey that has just been made.
    // Waits in RunUntil aren't booked, so a seed can take more game time than its seconds say.
    void Frames(int count) { _played += count * Driver::FrameSeconds; }

    /// A key held down; on a phone, a finger on the on-screen control of that key where there is one.
    struct Held {
        std::string key;
        int finger = 0;
        std::optional<Vec2> at; // from the bottom left
    };

    // Falls back to the key when the control isn't on screen, is covered, or doesn't exist, as for
    // "Up". The center is handed to InputFeed as it is, measured from the bottom; game->Finger
    // takes its height from the top.
    Held Hold(std::string_view key, int finger) {
        static const std::map<std::string_view, std::string_view> Controls{
            {"w", "gasButton"},     {"s", "brakeButton"}, {"a", "leftButton"},
            {"Left", "leftButton"}, {"d", "rightButton"}, {"Right", "rightButton"}};
        Held held{.key = std::string(key), .finger = finger};
        if (options.touch && Controls.contains(key)) {
            if (const auto control = CanvasQuery::Find(Controls.at(key)); control && !control->isCovered) {
                held.at = control->center;
                InputFeed::PointerDown(finger, *held.at);
                return held;
            }
        }
        game->Key(key, true);
        return held;
    }

    // Goes by what Hold did and doesn't look the control up again: the screen may have changed
    // meanwhile, and the finger must still be lifted.
    void Release(const Held& held) {
        if (held.at) {
            InputFeed::PointerUp(held.finger, *held.at);
        } else {
            game->Key(held.key, false);
        }
    }

    // One roll of 0 to 99 picks the action: below 30 a click, below 48 a key, below 68 driving,
    // and so on down the chain. A roll whose extra condition fails falls through to a later
    // branch, so with no buttons on screen the first 30 also become key presses.
    void Step() {
        const int dice = Below(100);
        const std::vector<std::string> buttons = game->Buttons();
        if (dice < 30 && !buttons.empty()) {
            const std::string& button = buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
            Note("click " + button);
            game->Click(button);
            Frames(2);
            Run(Uniform(0.0, 1.5));
        } else if (dice < 48) {
            const char* key = Keys[Below(static_cast<int>(std::size(Keys)))];
            Note(fmt::format("press {}", key));
            game->PressKey(key);
            Frames(2);
            Run(Uniform(0.0, 1.0));
        } else if (dice < 68) {
            const char* pedal = Below(4) == 0 ? "s" : "w";
            const char* steer = Steering[Below(static_cast<int>(std::size(Steering)))];
            const bool steering = Below(2) == 0;
            const double seconds = Uniform(0.5, 8.0);
            Note(fmt::format("hold {}{} for {:.1f} s", pedal, steering ? fmt::format(" and {}", steer) : "", seconds));
            // Pedal and steering use fingers 1 and 2, so that on a phone both can be down at once.
            std::vector<Held> held{Hold(pedal, 1)};
            if (steering) {
                held.push_back(Hold(steer, 2));
            }
            Run(seconds);
            for (const Held& each : held) {
                Release(each);
            }
            Run(Driver::FrameSeconds);
        } else if (dice < 76) {
            const double seconds = Uniform(0.2, 4.0);
            Note(fmt::format("wait {:.1f} s", seconds));
            Run(seconds);
        } else if (dice < 81) {
            const Vec2 at{static_cast<float>(Uniform(0.0, 1280.0)), static_cast<float>(Uniform(0.0, 720.0))};
            Note(fmt::format("tap {:.0f} {:.0f}", at.x, at.y));
            game->Finger(7, PointerPhase::Down, at);
            // Held for 1 to 20 frames.
            Run(Driver::FrameSeconds * (1 + Below(20)));
            game->Finger(7, PointerPhase::Up, at);
            Run(Driver::FrameSeconds);
        } else if (dice < 82) {
            Restart();
        } else if (dice < 83) {
            const char* text = Typing[Below(static_cast<int>(std::size(Typing)))];
            Note(fmt::format("type '{}'{}", text, dice % 2 ? " and Backspace" : ""));
            game->Type(text);
            Run(Driver::FrameSeconds);
            if (dice % 2) {
                game->PressKey("Backspace");
                Frames(2);
            }
        } else if (dice < 87) {
            Note("pause with Escape, and back");
            game->PressKey("Escape");
            Frames(2);
            Run(Uniform(0.2, 3.0));
            game->PressKey("Escape");
            Frames(2);
            Run(0.5);
        } else if (dice < 89) {
            IntoEventZone();
        } else if (dice < 90 && Below(3) == 0) {
            Note(_rooms ? "the room service goes down" : "the room service is back");
            if (_rooms) {
                _rooms.reset();
            } else {
                OpenRoomService(_roomsConfig.regions.front().port);
                // Check counts the settling time from here.
                _roomsBackAt = _played;
            }
            Run(Uniform(0.5, 5.0));
        } else {
            SwitchScene(buttons);
        }
        // A random click can end in a quit request, after which the game has to be started again
        // before the next step.
        if (game->GetEngine().IsQuitRequested()) {
            Note("the game quit; started again on the same save");
            Start();
            game->UntilView("MainMenuScreen");
            Run(1.0);
        }
    }

    /// Quits as closing the window does, and starts again on the same save, which holds the same gold.
    void Restart() {
        const int gold = SaveManager::Gold();
        Note(fmt::format("quit with {} gold, and start again", gold));
        StartInGarage();
        _played += 1.0;
        // Only noted here; Check reports it after this step, with the views and the trail, and
        // clears it.
        if (SaveManager::Gold() != gold) {
            _restartedWith = SaveManager::Gold();
            _quitWith = gold;
        }
    }

    /// On a free loopback port, or on that one.
    void OpenRoomService(int port) {
        _rooms = std::make_unique<RoomServer>(RoomServer::Settings{
            .region = {.code = "eu", .host = "127.0.0.1", .port = port}, .pieces = _roomsConfig.pieces});
        _rooms->Start();
    }

    /// Sets the car down in one of the event zones that are open, and mostly takes up its offer.
    void IntoEventZone() {
        std::vector<const EventArea*> open;
        for (const Ref<EventArea>& area : EventArea::Registry()) {
            if (area && area->Object().IsActiveInHierarchy()) {
                open.push_back(area.Get());
            }
        }
        // Without a car, as in the garage, there is nothing to set down.
        if (!game->Car() || open.empty()) {
            Note("no event zone to drive into");
            Run(0.5);
            return;
        }
        const EventArea& zone = *open[static_cast<std::size_t>(Below(static_cast<int>(open.size())))];
        Note(fmt::format("into the event zone {}", zone.Object().Name()));
        game->Place(Pose::Facing(zone.Object().GetTransform().Position() + Vec3{0.0f, 0.5f, 0.0f},
                                 static_cast<float>(Uniform(0.0, 360.0))));
        Run(1.0);
        // Takes up the offer three times in four, if the zone has shown its button within that
        // second.
        if (Below(4) != 0 && Has(game->Buttons(), "startButton")) {
            Note("start");
            game->Click("startButton");
            Run(1.0);
        }
    }

    /// Through the real buttons: from the garage into the city or the online lobby, from the lobby into a room, and
    /// home from the city or a room.
    void SwitchScene(const std::vector<std::string>& buttons) {
        // Asks for the buttons anew, because the list passed in dates from before the step and the
        // earlier clicks have changed the screen. The result lets a chain of conditions stop at
        // the first button that isn't there.
        const auto clickIf = [&](std::string_view button) {
            if (!Has(game->Buttons(), button)) {
                return false;
            }
            game->Click(button);
            return true;
        };
        if (Has(buttons, "playButton")) {
            const bool online = Below(3) == 0;
            Note(online ? "into the online lobby" : "into the city");
            game->Click("playButton");
            // If the mode screen doesn't come within 5 s nothing more is clicked, and the next
            // steps go on from whatever is shown.
            if (game->RunUntil([&] { return game->ShowsView("ModeSelectScreen"); }, 5.0)) {
                clickIf(online ? "multiplayerButton" : "singleplayerButton");
            }
            Run(3.0);
        } else if (game->ShowsView("MultiplayerLobbyScreen") && !game->ShowsView("CreateRoomPopup") &&
                   !game->ShowsView("PasswordPopup")) {
            // One in four creates a room, one in four goes back, and the other two quick join.
            const int way = Below(4);
            Note(way == 0 ? "creates a room" : way == 1 ? "back from the lobby" : "quick join");
            if (way == 0 && clickIf("createRoomButton") &&
                game->RunUntil([&] { return game->ShowsView("CreateRoomPopup"); }, 3.0)) {
                if (Below(2) == 0 && clickIf("passwordInput")) {
                    Run(0.2);
                    game->Type("pw");
                    Run(0.2);
                }
                clickIf("createButton");
            } else if (way == 1) {
                clickIf("backButton");
            } else {
                clickIf("quickJoinButton");
            }
            // Two times in three the player stays, so that visits last longer than a few steps.
            Run(3.0);
        } else if (Has(buttons, "pauseButton") && Below(3) == 0) {
            Note("home to the garage");
            game->Click("pauseButton");
            if (game->RunUntil(
                    [&] { return game->ShowsView("PauseScreen") || game->ShowsView("MultiplayerPauseScreen"); }, 3.0)) {
                clickIf("homeButton");
            }
            Run(3.0);
        } else {
            Note("stays in this scene a while");
            Run(1.0);
        }
    }

    // Runs after every step, and each breach resets its own marker or log, so that the same one
    // isn't reported again at the next step.
    void Check(std::uint64_t seed) {
        const std::vector<std::string> views = game->Views();
        _reached.insert(views.begin(), views.end());
        if (OnFootModeController::Exists() && OnFootModeController::Instance()->IsOnFoot()) {
            _reached.insert("on foot");
        }
        if (MultiplayerManager::Exists() && MultiplayerManager::Instance()->IsInSession()) {
            _reached.insert("in a room");
        }
        if (EventManager::IsEventBlockingHud()) {
            _reached.insert("in an event");
        }
        const bool loading = Has(views, "LoadingScreen");
        const bool wayOut = !game->Buttons().empty();
        // Holds the last moment at which there was a button or a loading screen. With the last
        // button at 12 s and nothing since, a check at 42.5 s finds 30.5 s and fails.
        _withoutWayOut = wayOut || loading ? _played : _withoutWayOut;
        const auto fail = [&](std::string_view what) {
            ADD_FAILURE() << fmt::format("seed {} (ads {}{}), after {:.1f} s of play: {}\nviews: [{}]\nlast steps:\n{}",
                                         seed, OutcomeNames[seed % std::size(Outcomes)], Touch(seed) ? ", touch" : "",
                                         _played, what, fmt::join(views, ", "), fmt::join(_trail, "\n"));
        };
        if (_restartedWith) {
            fail(fmt::format("quit with {} gold and started again with {}", _quitWith, *_restartedWith));
            _restartedWith.reset();
        }
        std::vector<std::string> errors = log.Errors();
        // With the service back at 40 s, a failed join logged at 52 s is still excused and one at
        // 56 s is not.
        const bool withoutRooms = !_rooms || _played - _roomsBackAt < RoomsSettleSeconds;
        std::erase_if(errors, [&](const std::string& line) {
            return IsAmong(ExpectedErrors, line) || (withoutRooms && IsAmong(ExpectedWithoutRooms, line));
        });
        if (!errors.empty()) {
            fail(fmt::format("the log says\n{}", fmt::join(errors, "\n")));
        }
        log.Clear();
        if (SaveManager::Gold() < 0) {
            fail(fmt::format("the gold is {}", SaveManager::Gold()));
        }
        if (_played - _withoutWayOut > StuckSeconds) {
            fail(fmt::format("nothing could be clicked nor was loading for {:.0f} s", _played - _withoutWayOut));
            _withoutWayOut = _played;
        }
        // Loading counts as a way out above, so an endless loading screen would go unnoticed
        // without this limit of its own. After a report the count starts again.
        if (!loading) {
            _loadingSince.reset();
        } else if (!_loadingSince) {
            _loadingSince = _played;
        } else if (_played - *_loadingSince > LoadingSeconds) {
            fail(fmt::format("the loading screen has been up for {:.0f} s", _played - *_loadingSince));
            _loadingSince = _played;
        }
    }

    RoomsConfig _roomsConfig;
    std::unique_ptr<RoomServer> _rooms; // none while the service is down
    double _roomsBackAt = -RoomsSettleSeconds;
    std::set<std::string> _reached;
    std::mt19937_64 _random;
    std::deque<std::string> _trail;
    double _played = 0.0;
    double _driven = 0.0; // with a car in the city, of all seeds
    double _withoutWayOut = 0.0;
    std::optional<double> _loadingSince;
    std::optional<int> _restartedWith;
    int _quitWith = 0;
};

TEST_F(RandomPlayer, NeverCrashesErrsGoesIntoDebtOrGetsStuck) {
    double total = 0.0;
    for (const std::uint64_t seed : Seeds()) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        // The sum runs over all seeds, so the share of this one is the difference.
        const double driven = Driven();
        Play(seed, SecondsEach());
        fmt::print("Seed {} (ads {}{}): played {:.0f} s, {:.0f} s of them with a car.\n", seed,
                   OutcomeNames[seed % std::size(Outcomes)], Touch(seed) ? ", touch" : "", Played(), Driven() - driven);
        total += Played();
        // The game goes before its folder is emptied, so that it can't use or write files there
        // any more. The next seed then starts on a new save.
        game.reset();
        std::filesystem::remove_all(dataFolder.Path());
        std::filesystem::create_directories(dataFolder.Path());
    }
    fmt::print("Played {:.0f} s, {:.0f} s of them with a car. Reached: {}.\n", total, Driven(),
               fmt::join(Reached(), ", "));
}

} // namespace
} // namespace tolvane
