#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

/// A disk that fails under the files of one folder, as a broken, full or locked one does: the C library's calls on
/// them answer with an error, whoever makes them (our code, SQLite, the standard library). Everything else in the
/// process is left alone. One at a time; any thread.
///
/// It also notes every call on the folder's files that succeeded, so that a test can tell what reached the disk.
class FailingDisk {
public:
    enum class Call { Open, Read, Write, Sync, Close, Rename };

    struct Fault {
        Call call = Call::Write;
        int error = 0;
        /// Calls of that kind on the folder that succeed before the first one fails.
        int after = 0;
        /// How many fail, from the first; those after them succeed again.
        int times = std::numeric_limits<int>::max();
        /// For a failing sync: as the kernel does after a write-back error, what it could not write is dropped and
        /// counts as clean, so that a later sync of the same file succeeds without it.
        bool dropsWhatItHeld = false;
        /// For a write: instead of failing, it writes at most this many bytes and says so, as a disk may.
        std::size_t writesAtMost = 0;
    };

    FailingDisk(std::filesystem::path folder, Fault fault);
    /// Only notes the calls.
    explicit FailingDisk(std::filesystem::path folder);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    struct Noted {
        Call call;
        /// The file's path, the folder's own for a sync of the folder, the new name for a rename.
        std::filesystem::path path;
        bool operator==(const Noted&) const = default;
    };
    std::vector<Noted> Calls() const;
    int Failures() const;

    /// What the disk holds of the file after a power cut now: of a file written under the folder since it was
    /// armed, the pages that a sync put on the disk; any other file as it is. Names are taken as they are now. None
    /// when there is no such file.
    std::optional<std::vector<std::uint8_t>> AfterPowerCut(const std::filesystem::path& file) const;

    /// A slow disk: from now on a sync of a file under the folder waits, in whichever thread made it, until
    /// `ReleaseSyncs`, and only then meets the fault.
    void HoldSyncs();
    void ReleaseSyncs();
    /// Syncs that wait now.
    int HeldSyncs() const;
    /// Until a sync waits, at most `seconds`; false when none came.
    bool WaitForHeldSync(double seconds) const;
};

std::string ToString(FailingDisk::Call call);

/// Runs `check` in a child process and tells whether it answered true within `seconds`: for calls that, when wrong,
/// would wait forever.
bool HoldsWithin(int seconds, const std::function<bool()>& check);

/// A wait for the disk writer gives up at once on a write that it gave up on before: this one waits, for a disk that
/// was held and is let go, until every write so far has landed, at most `seconds`.
bool WritesLandWithin(double seconds);

/// No file can grow while it lives, even for root: a write fails with EFBIG, as a full disk fails one with ENOSPC.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _limit{};
    void (*_handler)(int) = nullptr;
};

} // namespace tolvane
