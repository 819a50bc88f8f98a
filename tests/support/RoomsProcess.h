#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tolvane {

class TemporaryFolder;

/// A real `tolvane-rooms` beside the test program, serving the configuration that its own `--init` wrote into a
/// folder of its own, on a port of 127.0.0.1 that was free a moment before. The far end of tests that must meet the
/// shipped server, as a hostile player would. Moves; the destructor stops the process and removes the folder.
class RoomsProcess {
public:
    /// Returns once the server says it serves. Throws std::runtime_error when the program is missing, or doesn't come
    /// up within 10 s.
    static RoomsProcess Start();

    RoomsProcess(RoomsProcess&& other) noexcept;
    RoomsProcess& operator=(RoomsProcess&&) = delete;
    ~RoomsProcess();

    int Port() const { return _port; }
    /// The configuration file with the region's address and the key pieces, as every player has it.
    const std::filesystem::path& ConfigPath() const { return _config; }
    /// The process's resident memory, from /proc; 0 once it has ended.
    double ResidentMb() const;
    /// The most resident memory that the process has had so far, from /proc; 0 once it has ended.
    double PeakResidentMb() const;
    bool IsRunning() const;
    /// Stops the process as SIGTERM does, and keeps what it printed after it said it serves, for `LastWords`.
    void Stop();
    const std::string& LastWords() const { return _lastWords; }

private:
    RoomsProcess() = default;
    static RoomsProcess StartOnce();
    double StatusMb(std::string_view field) const;

    std::unique_ptr<TemporaryFolder> _folder;
    std::filesystem::path _config;
    int _port = 0;
    int _pid = -1;
    int _output = -1; // the read end of its standard output, kept open so that its last line has somewhere to go
    mutable bool _ended = false;
    std::string _lastWords;
};

} // namespace tolvane
