#pragma once

#include "engine/core/Event.h"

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
/// Reads and writes touch only memory. Flush stores all changes in one transaction, so a process that is killed leaves
/// all of them or none. A file that is damaged (it fails SQLite's quick check, or isn't a database) is set aside
/// untouched, and every value that can still be read from its pages is carried into a fresh file. A file that the disk
/// won't give up (an I/O error, no right to read it, a lock) is left alone: the store starts empty and refuses every
/// flush, so that nothing is written over it. Reading a key that is missing, or holds another type, gives the fallback.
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

    /// False, with an error in the log, when the disk refused; the changes then wait for the next flush.
    bool Flush();
    bool HasPendingChanges() const { return !_changed.empty(); }

    enum class WriteFailure { NoSpace, NotAllowed, Unreadable, Other };
    /// Raised by every flush that the disk refuses, with what the system said.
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
    class Database;

    void Set(std::string_view key, Value value);
    void Load();
    /// Where the values read from a damaged file are written before they take its place.
    std::filesystem::path FreshFile() const;

    template <class T>
    const T* Find(std::string_view key) const;

    std::filesystem::path _file;
    std::unique_ptr<Database> _database;
    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _changed;
    std::optional<Recovery> _recovery;
    /// Why the file could not be read, when it may still be whole.
    std::optional<std::string> _unreadable;
};

} // namespace tolvane
