#include "engine/storage/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>

namespace tolvane::files {
namespace {

/// A file that would outgrow the process's size limit (`ulimit -f`) then fails its write with EFBIG, as one on a full
/// disk fails with ENOSPC, and every writer reports it, instead of the process ending on the spot with whatever it had
/// not written yet and a twin left behind. Set once for every program that writes through this layer, before its
/// `main`: SQLite, the standard library's streams and our own writes all meet the same rule.
[[maybe_unused]] const bool SizeLimitFailsWrites = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}();

class Descriptor {
public:
    Descriptor(const std::filesystem::path& path, int flags, mode_t mode = 0)
        : _path(path), _number(static_cast<int>(Check(open(path.c_str(), flags | O_CLOEXEC, mode)))) {}
    ~Descriptor() {
        if (_number >= 0) {
            close(_number);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    std::size_t Read(std::span<std::uint8_t> buffer) const {
        return Check(TEMP_FAILURE_RETRY(read(_number, buffer.data(), buffer.size())));
    }
    std::size_t Write(std::span<const std::uint8_t> bytes) const {
        return Check(TEMP_FAILURE_RETRY(write(_number, bytes.data(), bytes.size())));
    }
    void Sync() const { Check(fsync(_number)); }
    bool IsRegular() const {
        struct stat status{};
        Check(fstat(_number, &status));
        return S_ISREG(status.st_mode);
    }
    /// For a folder on a file system that has nothing to sync for one.
    void SyncUnlessUnsupported() const {
        if (fsync(_number) != 0 && errno != EINVAL) {
            Check(-1);
        }
    }
    /// Some file systems tell of a failed write only here. The number is gone either way, so it is never retried.
    void Close() { Check(close(std::exchange(_number, -1))); }

private:
    std::size_t Check(ssize_t result) const {
        if (result < 0) {
            throw std::system_error(errno, std::generic_category(), _path.string());
        }
        return static_cast<std::size_t>(result);
    }

    std::filesystem::path _path;
    int _number;
};

/// A new file, on the disk and closed, every step checked.
void WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Readers readers) {
    Descriptor file(path, O_WRONLY | O_CREAT | O_EXCL, readers == Readers::OwnerOnly ? 0600 : 0644);
    while (!bytes.empty()) {
        bytes = bytes.subspan(file.Write(bytes));
    }
    file.Sync();
    file.Close();
}

} // namespace

void SyncFolderOf(const std::filesystem::path& path) {
    Descriptor(path.has_parent_path() ? path.parent_path() : ".", O_RDONLY | O_DIRECTORY).SyncUnlessUnsupported();
}

std::vector<std::uint8_t> Read(const std::filesystem::path& path, std::size_t most) {
    // Without waiting: a pipe or a device in the file's place would hold the caller until someone else came.
    const Descriptor file(path, O_RDONLY | O_NONBLOCK);
    if (!file.IsRegular()) {
        throw std::system_error(EINVAL, std::generic_category(), path.string() + " is not a file");
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> buffer;
    while (bytes.size() < most) {
        const std::size_t count = file.Read(std::span(buffer).first(std::min(buffer.size(), most - bytes.size())));
        if (count == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + count);
    }
    return bytes;
}

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = Read(path);
    return {bytes.begin(), bytes.end()};
}

void Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Readers readers) {
    const std::filesystem::path twin = path.string() + ".tmp";
    unlink(twin.c_str()); // a leftover may have wider rights
    try {
        WriteWhole(twin, bytes, readers);
        if (rename(twin.c_str(), path.c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), path.string());
        }
    } catch (...) {
        unlink(twin.c_str());
        throw;
    }
    SyncFolderOf(path);
}

bool WriteIfAbsent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Readers readers) {
    // Each writer has a twin of its own, so that of several at once each writes whole and the first link wins.
    static std::atomic<unsigned> twins = 0;
    const std::filesystem::path twin = fmt::format("{}.tmp-{}-{}", path.string(), getpid(), twins++);
    bool made = false;
    try {
        WriteWhole(twin, bytes, readers);
        made = link(twin.c_str(), path.c_str()) == 0;
        if (!made && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), path.string());
        }
    } catch (...) {
        unlink(twin.c_str());
        throw;
    }
    unlink(twin.c_str());
    if (made) {
        SyncFolderOf(path);
    }
    return made;
}

void Replace(const std::filesystem::path& path, std::string_view text, Readers readers) {
    Replace(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, readers);
}

std::filesystem::path SetAside(const std::filesystem::path& path) {
    for (int number = 1;; ++number) {
        std::filesystem::path aside = fmt::format("{}.unreadable-{}", path.string(), number);
        if (!std::filesystem::exists(aside)) {
            std::filesystem::rename(path, aside);
            return aside;
        }
    }
}

} // namespace tolvane::files
