#pragma once

#include "engine/core/Event.h"
#include "engine/storage/WriteRetry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvane {

/// Integers, floats and strings by key, in an SQLite file. Main thread only.
///
/// Reads and writes touch only memory. Flush hands all changes to the disk writer, which stores them in one
/// transaction, so a process that is killed leaves all of them or none; flushes land in the order they were made, and
/// those made while the one before still waits are stored with it. A file that is damaged (it fails SQLite's quick
/// check, or isn't a database) is set aside untouched, and every value that can still be read from its pages is carried
/// into a fresh file. A file that the disk won't give up (an I/O error, no right to read it, a lock) is left alone: the
/// store starts empty and refuses every flush, so that nothing is written over it. Reading a key that is missing, or
/// holds another type, gives the fallback.
class PreferenceStore {
public:
    /// The running engine's.
    static PreferenceStore& Current();

    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();

    bool HasKey(std::string_view key) const { return _values.contains(key); }
    std::vector<std::string> Keys() const;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Hands the changes to the disk writer and returns at once; they are on the disk a moment later. False, with an
    /// error in the log, when the store refuses them itself (its file could not be read at the start). A refusal of the
    /// disk is logged and raised as `WriteFailed` on the main thread once the writer has tried, and the changes then
    /// wait for the next flush; no later flush lands without them.
    bool Flush();
    /// Blocks until every flush so far has been tried, and tells whether the last of them reached the disk (and with
    /// it all before it). True when none was made. False too when it gave up on a disk that hangs
    /// (`DiskWriter::Patience`): the log then names the values that are not on the disk yet, `WriteFailed` is raised,
    /// and the writer still stores them whenever the disk answers.
    bool WaitForWrites();
    /// Made since the last flush, or handed over and refused.
    bool HasPendingChanges() const { return !_changed.empty(); }

    enum class WriteFailure { NoSpace, NotAllowed, Unreadable, Other };
    /// Raised, on the main thread, by every flush that the disk or the store refuses, with what the system said.
    Event<WriteFailure> WriteFailed;

    /// How a damaged file was opened.
    struct Recovery {
        /// Empty until the first flush has written what could be read into a fresh file in its place.
        std::filesystem::path setAside;
        std::string reason;
        std::size_t keptValues = 0;
    };
    /// Set when the file could not be opened as it was; this store then holds what could be read of it.
    const std::optional<Recovery>& Recovered() const { return _recovery; }

private:
    using Value = std::variant<int, float, std::string>;
    /// Key to its value, or to none for a deletion.
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
    class Database;
    struct Batch;
    struct Disk;

    void Set(std::string_view key, Value value);
    void Load();
    /// On the main thread, after the writer has tried a batch.
    void Report(const Batch& batch);
    /// The disk has not taken what was handed over for longer than the writer waits: says so once, until it does.
    void TellThatTheDiskHangs();

    template <class T>
    const T* Find(std::string_view key) const;

    std::filesystem::path _file;
    // The writer's: touched by the jobs, and on the main thread only while none is waiting or running. The jobs hold
    // it too, so that a store that gave up on a disk that hangs can go before they end.
    std::shared_ptr<Disk> _disk;
    /// Cleared when the store goes: what the writer tells back after that finds nobody.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    std::shared_ptr<Batch> _waitingBatch; // the last handed over, amended while it waits
    std::uint64_t _waitingTicket = 0;
    /// Handed over and not told back yet.
    std::vector<std::shared_ptr<Batch>> _unanswered;
    bool _replacementHandedOver = false;
    /// The file lost what it held while the game ran: the next flush writes every value.
    bool _rewriteWhole = false;
    bool _lastRefused = false;
    bool _toldThatTheDiskHangs = false;
    /// Only for the log: every flush is tried, whether or not the last was refused.
    WriteRetry _retry;
    bool _closing = false;

    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _changed;
    std::optional<Recovery> _recovery;
    /// Why the file could not be read, when it may still be whole.
    std::optional<std::string> _unreadable;
};

} // namespace tolvane
