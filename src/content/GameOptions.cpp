/*
 * Turns the command line of either program into one GameOptions, or into an exit code once help or
 * a complaint has been printed. CLI11 fills the flags directly, while the size and the --set lines
 * are first gathered as text and converted after parsing. The checks on them report by throwing
 * std::invalid_argument, which ParseCommandLine prints as one line on stderr. A caller that uses
 * Set by itself gets the exception.
 */
#include "content/GameOptions.h"

#include "engine/core/Strings.h"
#include "services/rooms/RoomsConfig.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>

namespace tolvane {
namespace {

constexpr int WrongUsage = 2;

constexpr const char* SettingsHelp = R"(Keys of --set:
  device.country      a country code
  device.online       true or false
  clock.shift         seconds added to UTC
  config.url          the remote-configuration service
  config.environment  its environment
  ads.outcome         house, instant, skip, no_fill or fail
  rooms.config        a file written by tolvane-rooms --init)";

[[noreturn]] void Refuse(std::string_view what, std::string_view value, std::string_view expected) {
    throw std::invalid_argument(fmt::format("{} must be {}, not '{}'.", what, expected, value));
}

// The whole text has to be a number: "12px" stops before the end and gives nullopt, as do an empty
// text and a number too large for T.
template <class T>
std::optional<T> ToNumber(std::string_view text) {
    T number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

std::size_t Choice(std::string_view key, std::string_view value, std::initializer_list<std::string_view> choices) {
    const auto found = std::ranges::find(choices, value);
    if (found == choices.end()) {
        Refuse(key, value, fmt::format("one of {}", fmt::join(choices, ", ")));
    }
    return static_cast<std::size_t>(found - choices.begin());
}

IVec2 ToSize(std::string_view text) {
    constexpr int Shortest = 64;
    constexpr int Longest = 8192;
    const std::vector<std::string_view> sides = strings::Split(text, 'x');
    const IVec2 size(ToNumber<int>(sides.front()).value_or(0), ToNumber<int>(sides.back()).value_or(0));
    // A side that is no number has become 0, which the lower bound refuses. The count matters as
    // well: "800" alone is both front and back, and would pass as 800 by 800.
    if (sides.size() != 2 || size != glm::clamp(size, Shortest, Longest)) {
        Refuse("--size", text, fmt::format("WIDTHxHEIGHT, each from {} to {}", Shortest, Longest));
    }
    return size;
}

double ToClockShift(std::string_view key, std::string_view value) {
    constexpr double Century = 100.0 * 365.25 * 24.0 * 3600.0;
    const std::optional<double> seconds = ToNumber<double>(value);
    // The comparison is negated so that "nan", which from_chars reads as a number, fails it too.
    if (!seconds || !(std::abs(*seconds) <= Century)) {
        Refuse(key, value, "a number of seconds within a century");
    }
    return *seconds;
}

} // namespace

void GameOptions::Set(std::string_view assignment) {
    // Splits at the first equals sign, so a value may hold more of them, as the query of an
    // address does.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        Refuse("--set", assignment, "KEY=VALUE");
    }
    const std::string_view key = assignment.substr(0, equals);
    const std::string_view value = assignment.substr(equals + 1);
    if (key == "device.country") {
        country = value;
    } else if (key == "device.online") {
        online = Choice(key, value, {"true", "false"}) == 0;
    } else if (key == "clock.shift") {
        clockShift = ToClockShift(key, value);
    } else if (key == "config.url") {
        if (!value.empty() && !value.starts_with("https://") && !value.starts_with("http://")) {
            Refuse(key, value, "an https:// or http:// address");
        }
        configUrl = value;
    } else if (key == "config.environment") {
        configEnvironment = value;
    } else if (key == "ads.outcome") {
        // The position in the list becomes the enumerator, "skip" giving 2, so the list must keep
        // the order of AdOutcome.
        adOutcome = static_cast<AdOutcome>(Choice(key, value, {"house", "instant", "skip", "no_fill", "fail"}));
    } else if (key == "rooms.config") {
        if (std::error_code ignored; !std::filesystem::is_regular_file(value, ignored)) {
            Refuse(key, value, "a file");
        }
        try {
            // Loads the file only to learn now whether it can be read; the result is dropped and
            // the path alone is kept.
            RoomsConfig::Load(std::string(value));
        } catch (const std::runtime_error&) {
            Refuse(key, value, "a file written by tolvane-rooms --init");
        }
        roomsConfig = value;
    } else {
        throw std::invalid_argument(fmt::format("There is no setting '{}'; --help lists them.", key));
    }
}

std::variant<GameOptions, int> ParseCommandLine(Program program, int argc, const char* const* argv) {
    const bool scripted = program == Program::ScriptedPlayer;
    // The scripted player starts with both off and has flags to turn them on; the game has no such
    // flags, so there they stay on.
    GameOptions options{.realTime = !scripted, .render = !scripted};
    std::string dataFolder;
    std::string size = "1280x720";
    std::vector<std::string> settings;

    CLI::App app(scripted ? "Plays Tolvane from the commands on standard input." : "An open-world car game.",
                 scripted ? "tolvane-drive" : "tolvane");
    app.add_option("--data-dir", dataFolder, "Where progress is kept")->type_name("DIR");
    app.add_option("--size", size, "The window's size")->type_name("WxH");
    app.add_flag("--touch", options.touch, "Behave as a phone, with on-screen controls");
    app.add_flag("--log", options.log, "Print the log");
    app.add_option("--set", settings, "Set how the outside world answers")->type_name("KEY=VALUE");
    if (scripted) {
        app.add_option("--seed", options.seed, "Fix the random source");
        app.add_flag("--real-time", options.realTime, "Use the real clock, and keep running between commands");
        app.add_flag("--render", options.render, "Draw every frame");
    }
    app.footer(SettingsHelp);

    try {
        app.parse(argc, argv);
        options.dataFolder = dataFolder;
        options.size = ToSize(size);
        // Applied in the order given, so the last of two settings for one key wins.
        for (const std::string& setting : settings) {
            options.Set(setting);
        }
    } catch (const CLI::Success& help) {
        // CLI11 throws for --help too, and its Success is also a std::exception, so this handler
        // has to stand before the general one.
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", app.get_name(), error.what());
        return WrongUsage;
    }
    return options;
}

} // namespace tolvane
