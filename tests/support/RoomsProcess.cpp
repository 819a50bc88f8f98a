#include "support/RoomsProcess.h"

#include "support/TemporaryFolder.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tolvane {
namespace {

constexpr int StartSeconds = 10;
constexpr int StopSeconds = 5; // after SIGTERM, before SIGKILL
constexpr int StartAttempts = 3;
constexpr int Sockets = 2;

/// The program lies beside the test program: both are built into one folder.
std::filesystem::path Program() {
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tolvane-rooms";
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error(fmt::format("{} is not built", path.string()));
    }
    return path;
}

/// A UDP port of 127.0.0.1 that nobody holds right now.
int FreePort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (socket >= 0) {
        ::close(socket);
    }
    if (port == 0) {
        throw std::runtime_error("no free UDP port on 127.0.0.1");
    }
    return port;
}

/// Starts the program with these arguments; its standard output goes to `output`, or nowhere when that is -1.
int Spawn(const std::vector<std::string>& arguments, int output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != -1) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error(fmt::format("{} could not be started: {}", arguments[0], std::strerror(error)));
    }
    return pid;
}

int WaitFor(int pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

RoomsProcess RoomsProcess::Start() {
    // The port was free a moment ago, but a test running beside this one may take it first; then the next one.
    for (int attempt = 1;; ++attempt) {
        try {
            return StartOnce();
        } catch (const std::runtime_error&) {
            if (attempt == StartAttempts) {
                throw;
            }
        }
    }
}

RoomsProcess RoomsProcess::StartOnce() {
    const std::string program = Program().string();
    RoomsProcess process;
    process._folder = std::make_unique<TemporaryFolder>();
    process._config = process._folder->Path() / "rooms.config";
    process._port = FreePort();
    const std::string config = process._config.string();
    const int wrote = WaitFor(Spawn({program, "--init", config, "--port", std::to_string(process._port)}, -1));
    if (wrote != 0) {
        throw std::runtime_error(fmt::format("tolvane-rooms --init ended with {}", wrote));
    }

    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("no pipe for the server's output");
    }
    // Over more than one socket, so that every guard is also tried where a player's roommates, or the other
    // connections of its address, are served on another thread.
    process._pid = Spawn({program, "--config", config, "--sockets", std::to_string(Sockets)}, pipe[1]);
    ::close(pipe[1]);
    process._output = pipe[0];

    // It prints one line once its socket is bound, or ends.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(StartSeconds);
    while (said.find("serving") == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd ready{.fd = process._output, .events = POLLIN};
        char bytes[256];
        const ssize_t read = left > 0 && ::poll(&ready, 1, static_cast<int>(left)) > 0
                                 ? ::read(process._output, bytes, sizeof(bytes))
                                 : 0;
        if (read <= 0) {
            throw std::runtime_error(fmt::format("tolvane-rooms did not come up: \"{}\"", said));
        }
        said.append(bytes, static_cast<std::size_t>(read));
    }
    return process;
}

RoomsProcess::RoomsProcess(RoomsProcess&& other) noexcept
    : _folder(std::move(other._folder)),
      _config(std::move(other._config)),
      _port(other._port),
      _pid(std::exchange(other._pid, -1)),
      _output(std::exchange(other._output, -1)),
      _ended(other._ended),
      _lastWords(std::move(other._lastWords)) {}

RoomsProcess::~RoomsProcess() {
    Stop();
}

void RoomsProcess::Stop() {
    if (_pid > 0 && IsRunning()) {
        ::kill(_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(StopSeconds);
        while (IsRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (IsRunning()) {
            ::kill(_pid, SIGKILL);
            WaitFor(_pid);
            _ended = true;
        }
    }
    _pid = -1;
    if (_output != -1) {
        // The process has ended, so what it printed is all in the pipe already.
        char bytes[256];
        pollfd ready{.fd = _output, .events = POLLIN};
        for (ssize_t read = 1; read > 0 && ::poll(&ready, 1, 0) > 0;) {
            read = ::read(_output, bytes, sizeof(bytes));
            _lastWords.append(bytes, static_cast<std::size_t>(std::max<ssize_t>(read, 0)));
        }
        ::close(std::exchange(_output, -1));
    }
}

bool RoomsProcess::IsRunning() const {
    if (_pid <= 0 || _ended) {
        return false;
    }
    int status = 0;
    _ended = ::waitpid(_pid, &status, WNOHANG) == _pid;
    return !_ended;
}

double RoomsProcess::ResidentMb() const {
    return StatusMb("VmRSS:");
}

double RoomsProcess::PeakResidentMb() const {
    return StatusMb("VmHWM:");
}

double RoomsProcess::StatusMb(std::string_view field) const {
    if (!IsRunning()) {
        return 0.0;
    }
    std::ifstream status(fmt::format("/proc/{}/status", _pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return std::stod(line.substr(field.size())) / 1024.0; // kB
        }
    }
    return 0.0;
}

} // namespace tolvane
