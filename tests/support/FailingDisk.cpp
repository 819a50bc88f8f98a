// The calls below stand in for the C library's own, for the whole test program: the program's definitions come
// before the library's, for the shared libraries that it loads too. Each one asks the armed disk first, and otherwise
// hands the call on unchanged.
#undef _FORTIFY_SOURCE

#include "support/FailingDisk.h"

#include "engine/storage/DiskWriter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

namespace tolvane {
namespace {

/// A file's pages as the disk has them, and those written since its last sync.
struct Pages {
    // The bytes as of the last sync that landed, or as the first write found them.
    std::vector<std::uint8_t> onDisk;
    std::set<off_t> dirty;
};
constexpr off_t PageSize = 4096;
using FileKey = std::tuple<dev_t, std::uint64_t, std::int64_t, std::uint32_t>;

// Kept here since the C functions at the end have no object to ask. Files go by identity, not by
// name, so a file written under a temporary name keeps its pages through a rename.
struct Armed {
    std::string folder;
    std::map<FileKey, Pages> files;
    std::optional<FailingDisk::Fault> fault;
    int passed = 0;
    int failures = 0;
    std::vector<FailingDisk::Noted> calls;
    bool holdingSyncs = false;
    int heldSyncs = 0;
};

// Guards `armed` and all it points to. One thread can't take it twice, so nothing that runs under
// it may go through the functions at the end: they ask the disk and would lock again.
std::mutex armedLock;
std::condition_variable heldChanged;
// Null while no disk lives. Code that saw `anyArmed` true has to look at this again under the
// lock.
Armed* armed = nullptr;
/// Read without the lock, so that the calls of a program without a failing disk cost next to nothing.
std::atomic<bool> anyArmed = false;

// The separator keeps neighbours out: the folder /tmp/a takes /tmp/a and /tmp/a/x, but not
// /tmp/ab.
bool Within(const std::string& folder, std::string_view path) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The kernel's own name, absolute and with links resolved. A pipe's or socket's name has no
// leading slash and a failed lookup gives an empty one, so neither falls within the folder.
std::string PathOf(int descriptor) {
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

/// What `Ask` answers for a write that the fault cuts short instead of failing it.
constexpr int CutShort = -1;

// `Ask` has let go of the lock by now. Should the disk be gone, SIZE_MAX leaves the caller's count
// as it was.
std::size_t WritesAtMost() {
    const std::scoped_lock lock(armedLock);
    return armed && armed->fault ? armed->fault->writesAtMost : SIZE_MAX;
}

/// The error that the call must fail with, or 0 when it goes ahead (noted, when it touches the folder).
int Ask(FailingDisk::Call call, const std::string& path) {
    const std::scoped_lock lock(armedLock);
    if (!armed || !Within(armed->folder, path)) {
        return 0;
    }
    // With `after` 2 and `times` 1, two calls raise `passed` to 2, the third meets the fault and
    // raises `failures` to 1, and the fourth goes ahead, as `failures` has reached `times`.
    if (armed->fault && armed->fault->call == call) {
        if (armed->passed >= armed->fault->after && armed->failures < armed->fault->times) {
            ++armed->failures;
            // A short write does reach the file, so it is noted; a failed one isn't.
            if (call == FailingDisk::Call::Write && armed->fault->writesAtMost > 0) {
                armed->calls.push_back({call, path});
                return CutShort;
            }
            return armed->fault->error;
        }
        ++armed->passed;
    }
    armed->calls.push_back({call, path});
    return 0;
}

int AskFor(FailingDisk::Call call, int descriptor) {
    return anyArmed ? Ask(call, PathOf(descriptor)) : 0;
}

// Looks past this program's own definition to the next in load order, the C library's. Callers
// keep the answer in a static, so each looks it up once.
template <class Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/// What the file holds now, also for a descriptor that was opened only to write.
std::vector<std::uint8_t> Contents(int descriptor, off_t size) {
    // The real calls, as `PagesOf` comes here with the lock held, and so that these reads are
    // neither noted nor failed.
    static auto* const realOpen = Real<int(const char*, int, ...)>("open");
    static auto* const realRead = Real<ssize_t(int, void*, size_t, off_t)>("pread");
    static auto* const realClose = Real<int(int)>("close");
    const int reader = realOpen(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::uint8_t> bytes(reader >= 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = realRead(reader, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count <= 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    if (reader >= 0) {
        realClose(reader);
    }
    bytes.resize(done);
    return bytes;
}

/// The file's pages, noted from the first write on; what it held before counts as on the disk. The lock is held.
Pages* PagesOf(int descriptor, bool note) {
    struct statx status{};
    // An empty path with AT_EMPTY_PATH means the descriptor itself. Folders give null here, so
    // syncing one changes no pages.
    if (statx(descriptor, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME, &status) != 0 ||
        !S_ISREG(status.stx_mode)) {
        return nullptr;
    }
    // With its birth, for a file system that gives a deleted file's number to the next one made.
    const FileKey key{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, status.stx_btime.tv_sec,
                      status.stx_btime.tv_nsec};
    auto found = armed->files.find(key);
    if (found == armed->files.end() && note) {
        found =
            armed->files.emplace(key, Pages{.onDisk = Contents(descriptor, static_cast<off_t>(status.stx_size))}).first;
    }
    return found != armed->files.end() ? &found->second : nullptr;
}

/// Where a write is about to land, for a descriptor under the armed folder: -1 otherwise.
off_t NoteWriteAt(int descriptor, off_t offset) {
    if (!anyArmed) {
        return -1;
    }
    const std::string path = PathOf(descriptor);
    const std::scoped_lock lock(armedLock);
    // `PagesOf` also takes the copy of the file as it was, so this has to run before the real
    // write. Afterwards the end or the position read below would have moved on as well.
    if (!armed || !Within(armed->folder, path) || !PagesOf(descriptor, true)) {
        return -1;
    }
    if (offset >= 0) {
        return offset;
    }
    if ((fcntl(descriptor, F_GETFL) & O_APPEND) != 0) {
        struct stat status{};
        return fstat(descriptor, &status) == 0 ? status.st_size : -1;
    }
    return lseek(descriptor, 0, SEEK_CUR);
}

// Counts on `NoteWriteAt` for the folder check: `at` is -1 for a file elsewhere. A failed or empty
// write leaves no dirty page.
void NoteWritten(int descriptor, off_t at, ssize_t count) {
    if (at < 0 || count <= 0) {
        return;
    }
    const std::scoped_lock lock(armedLock);
    if (Pages* pages = armed ? PagesOf(descriptor, true) : nullptr) {
        // The last byte decides the last page: 200 bytes at 4000 end at byte 4199 and mark pages 0
        // and 1, while 4096 bytes at 0 mark only page 0.
        for (off_t page = at / PageSize; page <= (at + count - 1) / PageSize; ++page) {
            pages->dirty.insert(page);
        }
    }
}

/// After a sync of a file under the folder: its dirty pages are on the disk, or, when it failed so, dropped.
void NoteSynced(int descriptor, bool landed) {
    if (!anyArmed) {
        return;
    }
    const std::scoped_lock lock(armedLock);
    Pages* pages = armed ? PagesOf(descriptor, false) : nullptr;
    if (!pages) {
        return;
    }
    if (landed) {
        struct stat status{};
        fstat(descriptor, &status);
        const std::vector<std::uint8_t> now = Contents(descriptor, status.st_size);
        // The length follows the file at once, so a page that was dropped reads as zeros where the
        // file has grown.
        pages->onDisk.resize(now.size());
        for (const off_t page : pages->dirty) {
            // Both ends are held to the file's size. With 5000 bytes, page 1 copies 4096 to 5000,
            // and page 2, cut off since it was written, copies nothing.
            const auto from = std::min(now.size(), static_cast<std::size_t>(page * PageSize));
            const auto to = std::min(now.size(), from + static_cast<std::size_t>(PageSize));
            std::copy(now.begin() + from, now.begin() + to, pages->onDisk.begin() + from);
        }
    }
    // After a failure `onDisk` keeps its old bytes, yet the pages are forgotten, so a later sync
    // has nothing to copy for them.
    pages->dirty.clear();
}

bool DropsWhatItHeld() {
    const std::scoped_lock lock(armedLock);
    return armed && armed->fault && armed->fault->call == FailingDisk::Call::Sync && armed->fault->dropsWhatItHeld;
}

/// A sync, first held while the disk holds them.
int AskForSync(int descriptor) {
    if (!anyArmed) {
        return 0;
    }
    const std::string path = PathOf(descriptor);
    {
        std::unique_lock lock(armedLock);
        if (armed && armed->holdingSyncs && Within(armed->folder, path)) {
            ++armed->heldSyncs;
            heldChanged.notify_all();
            // Also true once the disk is gone, so that its destructor can't leave a thread
            // waiting. The counter went with it, hence the check below.
            heldChanged.wait(lock, [] { return !armed || !armed->holdingSyncs; });
            if (armed) {
                --armed->heldSyncs;
            }
        }
    }
    return Ask(FailingDisk::Call::Sync, path);
}

int AskFor(FailingDisk::Call call, const char* path, int folder = AT_FDCWD) {
    if (!anyArmed) {
        return 0;
    }
    std::string whole = path;
    // Joined as text: `a.db` in /tmp/x becomes /tmp/x/a.db. Links and `..` stay as they are.
    if (!whole.starts_with('/')) {
        whole = (folder == AT_FDCWD ? std::filesystem::current_path().string() : PathOf(folder)) + "/" + whole;
    }
    return Ask(call, whole);
}

template <class Result>
Result Fail(int error) {
    errno = error;
    return static_cast<Result>(-1);
}

// Reading an argument that wasn't passed is undefined, and a mode comes only with these flags.
// O_TMPFILE has several bits, O_DIRECTORY among them, so the whole mask must match.
mode_t ModeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int OpenAt(int folder, const char* path, int flags, mode_t mode) {
    if (const int error = AskFor(FailingDisk::Call::Open, path, folder)) {
        return Fail<int>(error);
    }
    static auto* const real = Real<int(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int Open(const char* path, int flags, mode_t mode) {
    if (const int error = AskFor(FailingDisk::Call::Open, path)) {
        return Fail<int>(error);
    }
    static auto* const real = Real<int(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

} // namespace

// Descriptors report resolved paths, so the folder is resolved as well, or a link in it would keep
// the two from matching. The weak form accepts a folder that doesn't exist yet.
FailingDisk::FailingDisk(std::filesystem::path folder, Fault fault) {
    const std::scoped_lock lock(armedLock);
    armed = new Armed{.folder = std::filesystem::weakly_canonical(folder).string(), .fault = fault};
    anyArmed = true;
}

FailingDisk::FailingDisk(std::filesystem::path folder) {
    const std::scoped_lock lock(armedLock);
    armed = new Armed{.folder = std::filesystem::weakly_canonical(folder).string()};
    anyArmed = true;
}

// Calls that saw `anyArmed` before it fell find `armed` null and go ahead. Syncs still held are
// woken and go on to the real sync.
FailingDisk::~FailingDisk() {
    const std::scoped_lock lock(armedLock);
    anyArmed = false;
    delete std::exchange(armed, nullptr);
    heldChanged.notify_all();
}

std::optional<std::vector<std::uint8_t>> FailingDisk::AfterPowerCut(const std::filesystem::path& file) const {
    // Opened with the real calls, so that looking leaves no trace in `Calls` and isn't met by the
    // fault.
    static auto* const realOpen = Real<int(const char*, int, ...)>("open");
    static auto* const realClose = Real<int(int)>("close");
    const int descriptor = realOpen(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    {
        const std::scoped_lock lock(armedLock);
        if (const Pages* pages = PagesOf(descriptor, false)) {
            bytes = pages->onDisk;
        }
    }
    if (!bytes) {
        struct stat status{};
        fstat(descriptor, &status);
        bytes = Contents(descriptor, status.st_size);
    }
    realClose(descriptor);
    return bytes;
}

void FailingDisk::HoldSyncs() {
    const std::scoped_lock lock(armedLock);
    armed->holdingSyncs = true;
}

void FailingDisk::ReleaseSyncs() {
    const std::scoped_lock lock(armedLock);
    armed->holdingSyncs = false;
    heldChanged.notify_all();
}

// Each thread takes itself off the count as it wakes, so right after `ReleaseSyncs` the number may
// still be above 0.
int FailingDisk::HeldSyncs() const {
    const std::scoped_lock lock(armedLock);
    return armed->heldSyncs;
}

bool FailingDisk::WaitForHeldSync(double seconds) const {
    std::unique_lock lock(armedLock);
    return heldChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                                [] { return armed && armed->heldSyncs > 0; });
}

std::vector<FailingDisk::Noted> FailingDisk::Calls() const {
    const std::scoped_lock lock(armedLock);
    return armed->calls;
}

int FailingDisk::Failures() const {
    const std::scoped_lock lock(armedLock);
    return armed->failures;
}

std::string ToString(FailingDisk::Call call) {
    // In the order of `Call`, whose value is the index: Sync is 3 and gives "sync". A new kind
    // needs its name at the same place.
    constexpr std::array names{"open", "read", "write", "sync", "close", "rename"};
    return names[static_cast<std::size_t>(call)];
}

bool HoldsWithin(int seconds, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        // SIGALRM by default kills the child, which then hasn't exited by itself, and the answer
        // is false. An alarm of 0 is none, so `seconds` must be at least 1.
        alarm(static_cast<unsigned>(seconds));
        // `_exit` skips the parent's exit handlers and buffered output, which the child has copies
        // of.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WritesLandWithin(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!DiskWriter::WaitForAll()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The signal goes first: its default action would end the process at a write over the limit. Only
// the soft limit falls to 0; the hard one stays, so that the destructor may raise it back without
// privileges.
FullDisk::FullDisk() : _handler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &_limit);
    const rlimit none{0, _limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
}

// In reverse, so that no write meets the limit with the signal's default action back.
FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &_limit);
    std::signal(SIGXFSZ, _handler);
}

} // namespace tolvane

using tolvane::AskFor;
using Call = tolvane::FailingDisk::Call;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = tolvane::ModeOf(flags, arguments);
    va_end(arguments);
    return tolvane::Open(path, flags, mode);
}

// The same function under its large-file name, as the C library has it where files are 64-bit anyway.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = tolvane::ModeOf(flags, arguments);
    va_end(arguments);
    return tolvane::OpenAt(folder, path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, size_t count) {
    if (const int error = AskFor(Call::Read, descriptor)) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, void*, size_t)>("read");
    return real(descriptor, buffer, count);
}

ssize_t pread64(int descriptor, void* buffer, size_t count, off_t offset) {
    if (const int error = AskFor(Call::Read, descriptor)) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, void*, size_t, off_t)>("pread64");
    return real(descriptor, buffer, count, offset);
}

ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset) {
    if (const int error = AskFor(Call::Read, descriptor)) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, void*, size_t, off_t)>("pread");
    return real(descriptor, buffer, count, offset);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    // -1 is told apart from an `errno` value, which is above 0. With `writesAtMost` 10 a write of
    // 100 bytes becomes one of 10, and a write of 4 stays whole.
    if (const int error = AskFor(Call::Write, descriptor); error == tolvane::CutShort) {
        count = std::min(count, tolvane::WritesAtMost());
    } else if (error != 0) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, const void*, size_t)>("write");
    const off_t at = tolvane::NoteWriteAt(descriptor, -1);
    const ssize_t written = real(descriptor, bytes, count);
    tolvane::NoteWritten(descriptor, at, written);
    return written;
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off_t offset) {
    if (const int error = AskFor(Call::Write, descriptor); error == tolvane::CutShort) {
        count = std::min(count, tolvane::WritesAtMost());
    } else if (error != 0) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, const void*, size_t, off_t)>("pwrite64");
    const off_t at = tolvane::NoteWriteAt(descriptor, offset);
    const ssize_t written = real(descriptor, bytes, count, offset);
    tolvane::NoteWritten(descriptor, at, written);
    return written;
}

ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
    if (const int error = AskFor(Call::Write, descriptor); error == tolvane::CutShort) {
        count = std::min(count, tolvane::WritesAtMost());
    } else if (error != 0) {
        return tolvane::Fail<ssize_t>(error);
    }
    static auto* const real = tolvane::Real<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    const off_t at = tolvane::NoteWriteAt(descriptor, offset);
    const ssize_t written = real(descriptor, bytes, count, offset);
    tolvane::NoteWritten(descriptor, at, written);
    return written;
}

int fsync(int descriptor) {
    if (const int error = tolvane::AskForSync(descriptor)) {
        // The real sync is not called. Unless the fault drops them, the pages stay dirty and a
        // later sync can still land them.
        if (tolvane::DropsWhatItHeld()) {
            tolvane::NoteSynced(descriptor, false);
        }
        return tolvane::Fail<int>(error);
    }
    static auto* const real = tolvane::Real<int(int)>("fsync");
    const int result = real(descriptor);
    tolvane::NoteSynced(descriptor, result == 0);
    return result;
}

int fdatasync(int descriptor) {
    if (const int error = tolvane::AskForSync(descriptor)) {
        if (tolvane::DropsWhatItHeld()) {
            tolvane::NoteSynced(descriptor, false);
        }
        return tolvane::Fail<int>(error);
    }
    static auto* const real = tolvane::Real<int(int)>("fdatasync");
    const int result = real(descriptor);
    tolvane::NoteSynced(descriptor, result == 0);
    return result;
}

int close(int descriptor) {
    static auto* const real = tolvane::Real<int(int)>("close");
    // Asked before the real call, as afterwards the number no longer leads to a path.
    if (const int error = AskFor(Call::Close, descriptor)) {
        real(descriptor); // as the kernel does: the number is gone, whatever the answer
        return tolvane::Fail<int>(error);
    }
    return real(descriptor);
}

int rename(const char* from, const char* to) noexcept {
    // Goes by the new name: a rename into the folder is asked about, one out of it isn't.
    if (const int error = AskFor(Call::Rename, to)) {
        return tolvane::Fail<int>(error);
    }
    static auto* const real = tolvane::Real<int(const char*, const char*)>("rename");
    return real(from, to);
}

} // extern "C"
