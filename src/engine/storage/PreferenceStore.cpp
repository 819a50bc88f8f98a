#include "engine/storage/PreferenceStore.h"

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/Engine.h"
#include "engine/storage/DatabaseSalvage.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Files.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tolvane {
namespace {

struct DatabaseError : std::runtime_error {
    explicit DatabaseError(sqlite3* connection)
        : std::runtime_error(sqlite3_errmsg(connection)),
          code(sqlite3_extended_errcode(connection)),
          systemError(sqlite3_system_errno(connection)) {}
    explicit DatabaseError(const std::string& what) : std::runtime_error(what) {}
    explicit DatabaseError(const std::system_error& error)
        : std::runtime_error(error.what()), code(SQLITE_IOERR), systemError(error.code().value()) {}

    /// What the file holds is spoilt, as against a disk or a lock that won't give it up right now.
    bool IsDamage() const {
        const int primary = code & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
               code == SQLITE_IOERR_SHORT_READ;
    }

    int code = SQLITE_CORRUPT;
    int systemError = 0;
};

/// What the disk said, in the two cases that the player can do something about.
PreferenceStore::WriteFailure FailureOf(const DatabaseError& error) {
    const int primary = error.code & 0xff;
    if (primary == SQLITE_FULL || error.systemError == ENOSPC || error.systemError == EDQUOT ||
        error.systemError == EFBIG) {
        return PreferenceStore::WriteFailure::NoSpace;
    }
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH ||
        error.systemError == EACCES || error.systemError == EPERM || error.systemError == EROFS) {
        return PreferenceStore::WriteFailure::NotAllowed;
    }
    return PreferenceStore::WriteFailure::Other;
}

/// The rows of the table that can still be read, as values of the store. A key found more than once keeps the row
/// written last: every write replaces its row by one with a higher rowid.
std::map<std::string, std::variant<int, float, std::string>, std::less<>> Salvage(std::span<const std::uint8_t> bytes) {
    std::map<std::string, std::pair<std::int64_t, std::variant<int, float, std::string>>, std::less<>> newest;
    for (salvage::Row& row : salvage::ReadTable(bytes, "preferences", 2).rows) {
        const std::string* key = std::get_if<std::string>(&row.columns[0]);
        std::variant<int, float, std::string> value;
        if (const auto* integer = std::get_if<std::int64_t>(&row.columns[1])) {
            value = math::Saturate(*integer);
        } else if (const auto* real = std::get_if<double>(&row.columns[1])) {
            value = static_cast<float>(*real);
        } else if (auto* text = std::get_if<std::string>(&row.columns[1])) {
            value = std::move(*text);
        } else {
            continue;
        }
        if (!key) {
            continue;
        }
        const auto found = newest.find(*key);
        if (found == newest.end() || found->second.first < row.rowid) {
            newest.insert_or_assign(*key, std::pair(row.rowid, std::move(value)));
        }
    }
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    for (auto& [key, entry] : newest) {
        values.emplace(key, std::move(entry.second));
    }
    return values;
}

std::filesystem::path JournalOf(const std::filesystem::path& file) {
    return file.string() + "-journal";
}

void Remove(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(JournalOf(file), ignored);
}

/// With the file, the journal that SQLite would otherwise roll back into the fresh file of the same name.
std::filesystem::path SetAsideWithJournal(const std::filesystem::path& file) {
    const std::filesystem::path aside = files::SetAside(file);
    std::error_code ignored;
    std::filesystem::rename(JournalOf(file), JournalOf(aside), ignored);
    files::SyncFolderOf(file);
    return aside;
}

/// Puts `fresh` in the place of the damaged `file`, which is kept under a free name beside it, with the journal that
/// SQLite would otherwise roll back into the fresh file. The damaged file holds its name until the fresh one takes it,
/// so that whenever this stops, the next start finds one or the other. Throws only when the fresh one has not taken
/// it; the folder is the caller's to sync.
std::filesystem::path ReplaceDamaged(const std::filesystem::path& file, const std::filesystem::path& fresh) {
    std::filesystem::path aside;
    for (int number = 1; aside.empty(); ++number) {
        const std::filesystem::path name = fmt::format("{}.unreadable-{}", file.string(), number);
        if (link(file.c_str(), name.c_str()) == 0) {
            aside = name;
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
            aside = SetAsideWithJournal(file); // a file system without links: for a moment, neither has the name
        } else if (errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), name.string());
        }
    }
    std::error_code ignored;
    std::filesystem::rename(JournalOf(file), JournalOf(aside), ignored);
    if (std::rename(fresh.c_str(), file.c_str()) != 0) {
        const int error = errno;
        if (!std::filesystem::exists(file, ignored)) {
            std::filesystem::rename(aside, file, ignored);
        } else {
            std::filesystem::remove(aside, ignored);
        }
        std::filesystem::rename(JournalOf(aside), JournalOf(file), ignored);
        throw std::system_error(error, std::generic_category(), file.string());
    }
    return aside;
}

} // namespace

class PreferenceStore::Database {
public:
    explicit Database(const std::filesystem::path& file) {
        sqlite3* connection = nullptr;
        const int result = sqlite3_open(file.c_str(), &connection);
        _connection.reset(connection);
        Check(result);
        sqlite3_busy_timeout(connection, 200);
        CheckFile();
        Execute("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY, value)");
    }

    std::map<std::string, Value, std::less<>> ReadAll() {
        std::map<std::string, Value, std::less<>> values;
        const Statement rows = Prepare("SELECT key, value FROM preferences");
        while (Step(rows)) {
            const std::string key = Text(rows, 0);
            switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER:
                values[key] = math::Saturate(sqlite3_column_int64(rows.get(), 1));
                break;
            case SQLITE_FLOAT:
                values[key] = static_cast<float>(sqlite3_column_double(rows.get(), 1));
                break;
            case SQLITE_TEXT:
                values[key] = Text(rows, 1);
                break;
            default:
                break;
            }
        }
        return values;
    }

    /// Null deletes the key.
    void Write(const std::string& key, const Value* value) {
        const Statement write = Prepare(value ? "INSERT OR REPLACE INTO preferences VALUES(?, ?)"
                                              : "DELETE FROM preferences WHERE key = ?");
        Bind(write, 1, key);
        if (const int* integer = std::get_if<int>(value)) {
            Check(sqlite3_bind_int(write.get(), 2, *integer));
        } else if (const float* real = std::get_if<float>(value)) {
            Check(sqlite3_bind_double(write.get(), 2, *real));
        } else if (const std::string* text = std::get_if<std::string>(value)) {
            Bind(write, 2, *text);
        }
        Step(write);
    }

    void Execute(const char* sql) { Check(sqlite3_exec(_connection.get(), sql, nullptr, nullptr, nullptr)); }

private:
    /// SQLite's own quick check of every page, before anything is written: a damaged file that still opens would
    /// otherwise lose rows silently, and each write would spoil it further.
    void CheckFile() {
        const Statement check = Prepare("PRAGMA quick_check(1)");
        const std::string verdict = Step(check) ? Text(check, 0) : std::string("no answer");
        if (verdict != "ok") {
            throw DatabaseError(fmt::format("it fails its check: {}", verdict));
        }
    }

    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    void Check(int result) const {
        if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE) {
            throw DatabaseError(_connection.get());
        }
    }

    Statement Prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(_connection.get(), sql, -1, &statement, nullptr));
        return {statement, &sqlite3_finalize};
    }

    void Bind(const Statement& statement, int index, const std::string& text) const {
        Check(sqlite3_bind_text64(statement.get(), index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    }

    bool Step(const Statement& statement) const {
        const int result = sqlite3_step(statement.get());
        Check(result);
        return result == SQLITE_ROW;
    }

    static std::string Text(const Statement& row, int column) {
        const unsigned char* text = sqlite3_column_text(row.get(), column);
        return text ? std::string(text, text + sqlite3_column_bytes(row.get(), column)) : std::string();
    }

    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _connection{nullptr, &sqlite3_close};
};

/// Tells one file from another that took its name.
struct FileIdentity {
    dev_t device = 0;
    ino_t node = 0;
};

struct PreferenceStore::Disk {
    std::filesystem::path file;
    std::unique_ptr<Database> database;
    /// What the last batch could not store, for the next; all values when it was to write them all.
    Changes refused;
    bool refusedWhole = false;
    /// The file as it was last written, or read at the start.
    std::optional<FileIdentity> written;

    /// Still the file that was last written, and not emptied since. A file that can't even be looked at is left for
    /// the write to meet its error.
    bool HoldsWhatWasWritten() const;
    void NoteWritten();

    /// Where the values read from a damaged file are written before they take its place.
    std::filesystem::path FreshFile() const { return file.string() + ".fresh"; }
    /// On the writer's thread: stores a batch with whatever an earlier refused one left to store.
    void Commit(Batch& batch);
};

PreferenceStore& PreferenceStore::Current() {
    return Engine::Current().Preferences();
}

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : _file(std::move(file)), _disk(std::make_shared<Disk>(Disk{.file = _file})) {
    Load();
}

PreferenceStore::~PreferenceStore() {
    // What the writer tells back finds this store only while it waits here. Whoever listened may be gone by now.
    _closing = true;
    WaitForWrites();
    *_alive = false;
}

bool PreferenceStore::Disk::HoldsWhatWasWritten() const {
    struct stat status{};
    if (!written) {
        return true;
    }
    if (stat(file.c_str(), &status) != 0) {
        return errno != ENOENT;
    }
    return status.st_dev == written->device && status.st_ino == written->node && status.st_size > 0;
}

void PreferenceStore::Disk::NoteWritten() {
    struct stat status{};
    if (stat(file.c_str(), &status) == 0) {
        written = FileIdentity{.device = status.st_dev, .node = status.st_ino};
    }
}

void PreferenceStore::Load() {
    try {
        _disk->database = std::make_unique<Database>(_file);
        _values = _disk->database->ReadAll();
        _disk->NoteWritten();
    } catch (const DatabaseError& error) {
        _disk->database.reset();
        std::error_code ignored;
        const bool holdsData =
            std::filesystem::is_regular_file(_file, ignored) && std::filesystem::file_size(_file, ignored) > 0;
        if (!holdsData) {
            Log::Error("[PreferenceStore] {} can't be made: {}.", _file.string(), error.what());
            return;
        }
        // SQLite may take a page that the disk refused for a spoilt one: only a file that can be read to its end is
        // known to be damaged.
        std::optional<std::vector<std::uint8_t>> bytes;
        try {
            if (error.IsDamage()) {
                bytes = files::Read(_file);
            }
        } catch (const std::system_error&) {
        }
        if (!bytes) {
            // The file may well be whole: it is neither set aside nor written over with what this run makes of an
            // empty save, and the next start reads it again.
            _unreadable = error.what();
            Log::Error("[PreferenceStore] {} can't be read ({}); it is left as it is, and nothing is saved until the "
                       "game starts again.",
                       _file.string(), error.what());
            return;
        }
        // Whatever the cause, no write may land on the damaged file: what can still be read of it goes into a fresh
        // one, which takes its place once it is whole, and the file itself is kept as it is.
        _values = Salvage(*bytes);
        for (const auto& [key, value] : _values) {
            _changed.insert(key);
        }
        _recovery = Recovery{.reason = error.what(), .keptValues = _values.size()};
        Remove(_disk->FreshFile()); // what an earlier start left of its attempt
        Log::Error("[PreferenceStore] {} can't be read ({}); {} value(s) could still be read and are carried into a "
                   "fresh file.",
                   _file.string(), error.what(), _values.size());
        Flush();
        WaitForWrites();
    }
}

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
    const auto entry = _values.find(key);
    return entry != _values.end() ? std::get_if<T>(&entry->second) : nullptr;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value && std::isfinite(*value) ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void PreferenceStore::Set(std::string_view key, Value value) {
    const auto entry = _values.find(key);
    if (entry == _values.end()) {
        _values.emplace(key, std::move(value));
    } else if (entry->second != value) {
        entry->second = std::move(value);
    } else {
        return;
    }
    if (!_changed.contains(key)) {
        _changed.emplace(key);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto entry = _values.find(key); entry != _values.end()) {
        _changed.emplace(key);
        _values.erase(entry);
    }
}

void PreferenceStore::DeleteAll() {
    for (const std::string& key : Keys()) {
        DeleteKey(key);
    }
}

struct PreferenceStore::Batch {
    Changes changes;
    /// The first flush after a damaged file was read writes a fresh one in its place.
    bool replacesDamaged = false;
    /// Holds every value, and the file is to hold those alone.
    bool whole = false;

    // What the writer found.
    /// The file was emptied, replaced or damaged since it was last written: it must be written whole.
    bool needsWhole = false;
    std::optional<WriteFailure> failure;
    std::string error;
    std::filesystem::path setAside;
};

bool PreferenceStore::Flush() {
    const bool replacesDamaged = _recovery && _recovery->setAside.empty() && !_replacementHandedOver;
    if (_changed.empty() && !replacesDamaged && !_rewriteWhole) {
        return true;
    }
    if (_unreadable) {
        Log::Error("[PreferenceStore] {} could not be written: it could not be read at the start ({}).", _file.string(),
                   *_unreadable);
        WriteFailed(WriteFailure::Unreadable);
        return false;
    }
    const FrameWork::Timed handing(FrameWork::Kind::SaveWritten);
    if (!_unanswered.empty() && DiskWriter::IsHung()) {
        TellThatTheDiskHangs();
    }
    Changes changes;
    if (_rewriteWhole) {
        for (const auto& [key, value] : _values) {
            changes.emplace(key, value);
        }
    } else {
        for (const std::string& key : _changed) {
            const auto entry = _values.find(key);
            changes.emplace(key, entry != _values.end() ? std::optional(entry->second) : std::nullopt);
        }
    }
    _changed.clear();
    const bool whole = _rewriteWhole;
    const auto amend = [&] {
        if (whole) {
            _waitingBatch->changes.clear();
            _waitingBatch->whole = true;
        }
        for (auto& [key, value] : changes) {
            _waitingBatch->changes.insert_or_assign(key, std::move(value));
        }
    };
    if (_waitingBatch && !replacesDamaged && DiskWriter::AmendLast(_waitingTicket, amend)) {
        return true;
    }
    auto batch = std::make_shared<Batch>();
    batch->changes = std::move(changes);
    batch->replacesDamaged = replacesDamaged;
    batch->whole = whole;
    _replacementHandedOver = _replacementHandedOver || replacesDamaged;
    _waitingBatch = batch;
    _unanswered.push_back(batch);
    _waitingTicket = DiskWriter::Post([disk = _disk, batch] { disk->Commit(*batch); },
                                      [this, alive = _alive, batch](std::exception_ptr error) {
                                          if (!*alive) {
                                              return;
                                          }
                                          if (error && !batch->failure) {
                                              batch->failure = WriteFailure::Other;
                                              batch->error = fmt::format("{} could not be written.", _file.string());
                                          }
                                          Report(*batch);
                                      },
                                      fmt::format("the saved preferences ({})", _file.filename().string()));
    return true;
}

void PreferenceStore::Disk::Commit(Batch& batch) {
    // A refused batch is stored with the next, so that no later one lands without it.
    const bool refusedWasWhole = std::exchange(refusedWhole, false);
    const bool whole = batch.whole || refusedWasWhole;
    Changes changes = batch.whole ? Changes() : std::exchange(refused, {});
    refused.clear();
    for (auto& [key, value] : batch.changes) {
        changes.insert_or_assign(key, value);
    }
    try {
        if (batch.replacesDamaged && changes.empty()) {
            // Nothing could be read of it: it only makes room.
            batch.setAside = SetAsideWithJournal(file);
            NoteWritten();
            return;
        }
        if (!whole && !batch.replacesDamaged && !HoldsWhatWasWritten()) {
            // Emptied, replaced or removed under the running game: what it held is only in memory now, and the
            // changes alone would leave a file with nothing else in it.
            database.reset();
            batch.needsWhole = true;
            return;
        }
        bool fresh = batch.replacesDamaged;
        if (!database) {
            try {
                database = std::make_unique<Database>(fresh ? FreshFile() : file);
            } catch (const DatabaseError& error) {
                if (!whole || !error.IsDamage()) {
                    throw;
                }
                // Damaged under the running game, which still holds every value: a fresh file takes its place.
                Remove(FreshFile());
                database = std::make_unique<Database>(FreshFile());
                fresh = true;
            }
        }
        database->Execute("BEGIN IMMEDIATE");
        if (whole) {
            database->Execute("DELETE FROM preferences");
        }
        for (const auto& [key, value] : changes) {
            if (value || !whole) {
                database->Write(key, value ? &*value : nullptr);
            }
        }
        database->Execute("COMMIT");
        if (fresh) {
            database.reset(); // the next flush opens it under its own name
            batch.setAside = ReplaceDamaged(file, FreshFile());
            NoteWritten();
            files::SyncFolderOf(file);
        }
        NoteWritten();
    } catch (const DatabaseError& error) {
        database.reset(); // closing rolls back
        if (error.IsDamage() && !whole) {
            batch.needsWhole = true; // every value is still in memory
            return;
        }
        refusedWhole = whole;
        batch.failure = FailureOf(error);
        batch.error = fmt::format("{} could not be written: {}.", file.string(), error.what());
        refused = std::move(changes);
    } catch (const std::system_error& error) {
        batch.failure = FailureOf(DatabaseError(error));
        // Once in the damaged file's place, the fresh one stays there: the values go into it again with the next.
        batch.error =
            batch.setAside.empty()
                ? fmt::format("{} could not take the place of the damaged file: {}.", FreshFile().string(),
                              error.what())
                : fmt::format("{} took the place of the damaged file, but its folder could not be synced: {}.",
                              file.string(), error.what());
        refusedWhole = whole;
        refused = std::move(changes);
    }
}

void PreferenceStore::Report(const Batch& batch) {
    if (_waitingBatch.get() == &batch) {
        _waitingBatch.reset();
    }
    std::erase_if(_unanswered, [&](const std::shared_ptr<Batch>& unanswered) { return unanswered.get() == &batch; });
    if (batch.replacesDamaged) {
        _replacementHandedOver = false;
    }
    if (batch.needsWhole) {
        // Nothing of it was written: every value goes to the disk anew, at once.
        Log::Error("[PreferenceStore] {} was emptied, replaced or damaged while the game ran; every value is written "
                   "to it anew.",
                   _file.string());
        _rewriteWhole = true;
        Flush();
        return;
    }
    if (batch.whole && !batch.failure) {
        _rewriteWhole = false;
    }
    if (!batch.setAside.empty()) {
        if (_recovery) {
            _recovery->setAside = batch.setAside;
        }
        Log::Error("[PreferenceStore] The damaged {} was set aside as {}.", _file.string(),
                   batch.setAside.filename().string());
    }
    _lastRefused = batch.failure.has_value();
    if (!batch.failure) {
        _toldThatTheDiskHangs = false;
        if (const int refused = _retry.Succeeded(); refused > 0) {
            Log::Info("[PreferenceStore] {} is saved again, after {} refused flush(es).", _file.string(), refused);
        }
        return;
    }
    // A disk that stays full refuses every flush: the log hears of the first, then of the count now and then.
    if (const int told = _retry.Failed(Time::Real()); told == 1) {
        Log::Error("[PreferenceStore] {}", batch.error);
    } else if (told > 1) {
        Log::Error("[PreferenceStore] {} ({} flushes refused since the last line.)", batch.error, told);
    }
    // Still only in memory: the next flush hands them over again, with whatever changed since.
    for (const auto& [key, value] : batch.changes) {
        _changed.insert(key);
    }
    if (!_closing) {
        WriteFailed(*batch.failure);
    }
}

bool PreferenceStore::WaitForWrites() {
    // What the writer tells back may hand another batch over.
    do {
        if (!DiskWriter::WaitForAll() && !_unanswered.empty()) {
            TellThatTheDiskHangs();
            return false;
        }
    } while (!_unanswered.empty());
    return !_lastRefused;
}

void PreferenceStore::TellThatTheDiskHangs() {
    if (std::exchange(_toldThatTheDiskHangs, true)) {
        return;
    }
    std::set<std::string, std::less<>> keys(_changed.begin(), _changed.end());
    for (const std::shared_ptr<Batch>& batch : _unanswered) {
        // Only this thread amends a batch, and the writer only reads it.
        for (const auto& [key, value] : batch->changes) {
            keys.insert(key);
        }
    }
    Log::Error("[PreferenceStore] The disk has not taken {} in {:.1f} s; until it does, these {} value(s) are not "
               "saved: {}.",
               _file.string(), DiskWriter::Patience(), keys.size(), fmt::format("{}", fmt::join(keys, ", ")));
    if (!_closing) {
        WriteFailed(WriteFailure::Other);
    }
}

} // namespace tolvane
