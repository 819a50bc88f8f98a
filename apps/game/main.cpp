#include "content/Game.h"
#include "engine/audio/SoundOutput.h"
#include "engine/host/FrameClock.h"
#include "engine/host/Host.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

void Play(const GameOptions& options) {
    Host host({.size = options.size});
    Game game(options, &host);
    SoundOutput::OpenDevice();

    Engine& engine = game.GetEngine();
    for (FrameClock clock; !engine.IsQuitRequested();) {
        // Vertical sync paces the game; the limit is for a driver without it, and for a window that nobody sees.
        const double seconds = clock.Tick(engine.IsSuspended() ? 30.0 : 240.0);
        game.Poll(host);
        engine.RunFrame(seconds);
        game.Draw(host);
    }
}

} // namespace
} // namespace tolvane

int main(int argc, char** argv) {
    const auto options = tolvane::ParseCommandLine(tolvane::Program::Game, argc, argv);
    if (const int* exitCode = std::get_if<int>(&options)) {
        return *exitCode;
    }
    try {
        tolvane::Play(std::get<tolvane::GameOptions>(options));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "tolvane: {}\n", error.what());
        return 1;
    }
}
