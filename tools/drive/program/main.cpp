/*
 * Runs the game from commands on standard input and prints each answer that is not empty. One loop
 * in Drive has two kinds of work: a complete line goes to Execute, and while no line waits, a
 * real-time driver runs a frame. The loop ends at the end of input, on a signal, or once the
 * engine has been asked to quit.
 */
#include "driver/Commands.h"
#include "driver/CountAllocations.h"
#include "driver/Driver.h"
#include "engine/scene/System.h"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

namespace tolvane {
namespace {

// The handler only sets this flag, since little else is allowed inside a signal handler. Drive's
// loop and QuitOnSignal both read it.
volatile std::sig_atomic_t signalled = 0;

/// Turns SIGINT and SIGTERM into an orderly quit, also in the middle of a long command.
class QuitOnSignal final : public System {
public:
    QuitOnSignal() {
        for (const int number : {SIGINT, SIGTERM, SIGPIPE}) {
            std::signal(number, [](int) { signalled = 1; });
        }
    }

private:
    void Run(Phase) override {
        if (signalled) {
            Engine::Current().RequestQuit();
        }
    }
};

/// Standard input by lines, without ever blocking for longer than asked.
class LineReader {
public:
    bool HasEnded() const { return _closed && _pending.empty(); }

    std::optional<std::string> Next(int waitMilliseconds) {
        if (_pending.find('\n') == std::string::npos) {
            Fill(waitMilliseconds);
        }
        const std::size_t end = _pending.find('\n');
        if (end == std::string::npos) {
            return std::nullopt;
        }
        std::string line = _pending.substr(0, end);
        _pending.erase(0, end + 1);
        return line;
    }

private:
    void Fill(int waitMilliseconds) {
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
        if (_closed || poll(&input, 1, waitMilliseconds) <= 0) {
            return;
        }
        std::array<char, 4096> buffer;
        // One read for each successful poll: a second one could block.
        const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
        _closed = count <= 0;
        // The end of input adds a newline, so that a last line without one is still handed out:
        // "quit" and then the end gives "quit", and only after that does HasEnded hold.
        _pending += _closed ? std::string_view("\n") : std::string_view(buffer.data(), static_cast<std::size_t>(count));
    }

    std::string _pending;
    bool _closed = false;
};

void Drive(const GameOptions& options) {
    Driver driver(options);
    System::Get<QuitOnSignal>();
    for (LineReader input; !input.HasEnded() && !signalled && !driver.GetEngine().IsQuitRequested();) {
        // A real-time driver polls without waiting, so that frames keep running. Otherwise the 100
        // ms limit brings the loop back to check for a signal or a quit request.
        if (const std::optional<std::string> line = input.Next(driver.IsRealTime() ? 0 : 100)) {
            if (const std::string answer = Execute(driver, *line); !answer.empty()) {
                std::puts(answer.c_str());
                std::fflush(stdout);
            }
        } else if (driver.IsRealTime()) {
            driver.RunFrame();
        }
    }
}

} // namespace
} // namespace tolvane

int main(int argc, char** argv) {
    const auto options = tolvane::ParseCommandLine(tolvane::Program::ScriptedPlayer, argc, argv);
    if (const int* exitCode = std::get_if<int>(&options)) {
        return *exitCode;
    }
    try {
        tolvane::Drive(std::get<tolvane::GameOptions>(options));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "tolvane-drive: {}\n", error.what());
        return 1;
    }
}
