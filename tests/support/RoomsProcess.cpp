#include "support/RoomsProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tolvane {
namespace {

// The program sits beside the tests in the build folder; the build names it.
constexpr const char* Program = TOLVANE_ROOMS_PROGRAM;

/// A UDP port that nobody holds now. Another process may take it before the server does; that is rare enough on a
/// test machine to be an error rather than a retry.
int FreeUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("no free UDP port on loopback");
    }
    ::close(probe);
    return ntohs(address.sin_port);
}

pid_t Spawn(const std::vector<std::string>& arguments, int standardOutput) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (standardOutput >= 0) {
        posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, Program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error(fmt::format("{} did not start", Program));
    }
    return pid;
}

double StatusMegabytes(pid_t pid, std::string_view field) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return std::stod(line.substr(field.size())) / 1024.0; // the file counts kB
        }
    }
    return 0.0;
}

} // namespace

std::unique_ptr<RoomsProcess> RoomsProcess::Start() {
    std::unique_ptr<RoomsProcess> process(new RoomsProcess());
    process->_config = process->_folder.Path() / "rooms.config";
    process->_port = FreeUdpPort();
    const pid_t init =
        Spawn({Program, "--init", process->_config.string(), "--port", std::to_string(process->_port)}, -1);
    int status = 0;
    if (::waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("tolvane-rooms --init failed");
    }

    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("no pipe");
    }
    process->_pid = Spawn({Program, "--config", process->_config.string()}, pipe[1]);
    ::close(pipe[1]);
    // Served once it says so: the socket is bound by then.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (said.find("serving") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{.fd = pipe[0], .events = POLLIN, .revents = 0};
        if (::poll(&readable, 1, 100) > 0) {
            char bytes[256];
            const ssize_t count = ::read(pipe[0], bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            said.append(bytes, static_cast<std::size_t>(count));
        }
    }
    ::close(pipe[0]);
    if (said.find("serving") == std::string::npos) {
        throw std::runtime_error(fmt::format("tolvane-rooms did not serve: {}", said));
    }
    return process;
}

RoomsProcess::~RoomsProcess() {
    if (_pid <= 0 || !IsRunning()) {
        return;
    }
    ::kill(_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (IsRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (IsRunning()) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
}

double RoomsProcess::ResidentMb() const {
    return IsRunning() ? StatusMegabytes(_pid, "VmRSS:") : 0.0;
}

double RoomsProcess::PeakResidentMb() const {
    return IsRunning() ? StatusMegabytes(_pid, "VmHWM:") : 0.0;
}

bool RoomsProcess::IsRunning() const {
    if (_ended || _pid <= 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _ended = true;
    }
    return !_ended;
}

} // namespace tolvane
