/*
 * Picks the game's data folder, creates it and holds an exclusive lock on the directory itself, so
 * that no lock file is needed and a second game on the same folder is turned away.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tolvane {

std::filesystem::path DataFolder::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over in favour of HOME; without HOME the path starts at
    // the current directory.
    if (dataHome && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "tolvane";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/tolvane";
}

DataFolder::DataFolder(const std::filesystem::path& path)
    : _path(std::filesystem::absolute(path.empty() ? DefaultPath() : path)) {
    std::error_code error;
    std::filesystem::create_directories(_path, error);
    _lock = open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_lock < 0) {
        throw std::runtime_error(fmt::format("The data folder {} can't be used ({}); name another with --data-dir.",
                                             _path.string(), error ? error.message() : std::strerror(errno)));
    }
    // Doesn't wait for the lock, and refuses only when it is held elsewhere: if locking fails for
    // another reason, the game goes on without it.
    if (flock(_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Closed by hand, as the destructor doesn't run when the constructor throws.
        close(_lock);
        throw std::runtime_error(
            fmt::format("Another game is using {}; give this one its own folder with --data-dir.", _path.string()));
    }
}

DataFolder::~DataFolder() {
    // Closing alone would leave the lock with a child process that is just being started.
    flock(_lock, LOCK_UN);
    close(_lock);
}

} // namespace tolvane
