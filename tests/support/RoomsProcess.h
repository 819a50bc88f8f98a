#pragma once

#include "support/TemporaryFolder.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>

namespace tolvane {

/// A real `tolvane-rooms` process on a free loopback port, with a configuration of its own, for tests that must meet
/// the server as players and attackers do: over its socket, with its own memory. The destructor stops it.
class RoomsProcess {
public:
    /// Writes a configuration and serves it; throws std::runtime_error when the server does not say it is serving
    /// within 10 s.
    static std::unique_ptr<RoomsProcess> Start();
    ~RoomsProcess();
    RoomsProcess(const RoomsProcess&) = delete;
    RoomsProcess& operator=(const RoomsProcess&) = delete;

    int Port() const { return _port; }
    /// The configuration that it serves, key pieces included, as a player's game gets it.
    const std::filesystem::path& ConfigPath() const { return _config; }
    /// What the process holds in memory now, and the most it has held since it started; 0 once it has ended.
    double ResidentMb() const;
    double PeakResidentMb() const;
    bool IsRunning() const;

private:
    RoomsProcess() = default;

    TemporaryFolder _folder;
    std::filesystem::path _config;
    int _port = 0;
    pid_t _pid = -1;
    mutable bool _ended = false;
};

} // namespace tolvane
