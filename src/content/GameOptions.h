#pragma once

#include "engine/math/Math.h"
#include "services/ads/HouseAds.h"

#include <filesystem>

namespace tolvane {

/// What the command line says about one run of the game.
struct GameOptions {
    std::filesystem::path dataFolder; // the user's own when empty
    IVec2 size{1280, 720};
    bool touch = false;
    bool log = false;

    std::string country;
    bool online = true;
    double clockShift = 0.0; // s
    std::string configUrl;
    std::string configEnvironment;
    AdOutcome adOutcome = AdOutcome::House;
    std::filesystem::path roomsConfig;

    // The scripted player's alone

    std::optional<std::uint64_t> seed;
    bool realTime = true;
    bool render = true;

    /// Takes "ads.outcome=skip" and the like. Throws std::invalid_argument, with a line for the user.
    void Set(std::string_view assignment);
};

enum class Program { Game, ScriptedPlayer };

/// The options; or the code to exit with, when the help or a one-line complaint has been printed instead.
std::variant<GameOptions, int> ParseCommandLine(Program program, int argc, const char* const* argv);

} // namespace tolvane
