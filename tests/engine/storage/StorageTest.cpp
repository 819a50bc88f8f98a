/*
 * Checks what the preference store, the credential store and the file layer leave on the disk when
 * it fails, fills up, hangs, loses bytes or loses power. Most tests take one path: write through a
 * store, harm the file or let a `FailingDisk` refuse a chosen call, then read the folder back
 * through a fresh store, raw SQLite or plain file reads. Saving has two halves, handing changes to
 * the disk writer and waiting for it, and many tests need both before they look at the disk.
 * Faulty disks live in blocks of their own, so that the retry after the block meets a working one.
 * Tests that could hang or end the process run in a child.
 */
#include "engine/render/Image.h"
#include "engine/scene/Engine.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "support/DiskDamage.h"
#include "support/FailingDisk.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

/// Hands the changes over and waits for the disk writer: whether they are on the disk.
bool Flushed(PreferenceStore& store) {
    // The first call only says that the changes were handed over; the write can still fail later,
    // and that comes out of the second. A refused hand-over ends it without waiting.
    return store.Flush() && store.WaitForWrites();
}

bool Flushed(CredentialStore& store) {
    return store.Flush() && store.WaitForWrites();
}

// Each test gets a fresh instance, and so an empty folder of its own. Members are built from the
// top down: `file` is made from `folder`, and the log listens before the folder exists and until
// after it is gone.
class StorageTest : public testing::Test {
protected:
    LogCapture log;
    TemporaryFolder folder;
    // Only a path: no file is there until a test flushes a store on it or puts bytes there itself.
    const fs::path file = folder.Path() / "preferences.db";
};

// The first flush carries four values, the second only a deletion, and the last change is never
// flushed. The reopened store must therefore answer 7 and not 8, and must not know the deleted
// key.
TEST_F(StorageTest, OnlyWhatWasFlushedComesBackAndWithItsType) {
    {
        PreferenceStore store(file);
        store.SetInt("int", 7);
        store.SetFloat("float", 1.0f);
        // Pasted into a statement, this key would close the literal and drop the table, so it only
        // comes back if keys are bound or escaped. The value would return as 7 if it were ever
        // stored as a number.
        store.SetString("text'); DROP TABLE preferences; --", "007");
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
        // Still pending when the store goes out of scope: going away must not save what nobody
        // flushed.
        store.SetInt("int", 8);
    }
    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("int"), 7);
    EXPECT_EQ(store.GetFloat("float"), 1.0f);
    // The stored float 1.0 is not turned into the int 1: asking for the wrong type gives the
    // caller's default.
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("text'); DROP TABLE preferences; --"), "007");
    EXPECT_FALSE(store.HasKey("gone"));
}

// The child writes the same number under all 40 keys and derives the long text from it, so a file
// that mixed two flushes would show keys that disagree. The parent kills it at a different moment
// each round and reopens what is left.
TEST_F(StorageTest, AKillDuringFlushesLeavesAllOfOneOrNoneOfIt) {
    constexpr int Keys = 40;
    for (int round = 0; round < 25; ++round) {
        int flushed[2];
        ASSERT_EQ(pipe(flushed), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            // The child never leaves this loop by itself except through `_exit`, which skips
            // destructors: a normal return would tear down the fixture and its folder under the
            // parent.
            PreferenceStore store(file);
            CredentialStore credentials(folder.Path());
            // The file is kept from round to round, so the count goes on from the last value that
            // survived, starting at 1 on an empty folder.
            for (int value = store.GetInt("0") + 1;; ++value) {
                for (int key = 0; key < Keys; ++key) {
                    store.SetInt(std::to_string(key), value);
                }
                // The letter follows the number: 27 gives 27 % 26 = 1, so 'b'. With 20,000
                // characters the text spreads over several pages, which gives a kill more places
                // to fall between.
                store.SetString("bulk", std::string(20000, static_cast<char>('a' + value % 26)));
                credentials.SetString("token", std::to_string(value));
                // The number goes into the pipe only after both stores have landed, so whatever
                // the parent reads is known to be on the disk.
                if (!Flushed(store) || !Flushed(credentials) || write(flushed[1], &value, sizeof value) < 0) {
                    _exit(1);
                }
            }
        }
        // With its own copy of the write end closed, the parent's read returns 0 if the child dies
        // early; with it open, the read would block for good.
        close(flushed[1]);
        int safeValue = 0;
        // Takes only the first number reported. The child goes on until the kill, so the file may
        // hold a later one and is checked with "at least".
        ASSERT_GT(read(flushed[0], &safeValue, sizeof safeValue), 0);
        usleep(static_cast<useconds_t>(round * 170)); // only spreads the kills over the steps of a flush
        kill(writer, SIGKILL);
        // The signal is only sent by `kill`; the wait makes sure that the writer is gone before
        // the file is opened again.
        waitpid(writer, nullptr, 0);
        close(flushed[0]);

        const PreferenceStore store(file);
        const int value = store.GetInt("0");
        EXPECT_GE(value, safeValue);
        EXPECT_EQ(store.GetString("bulk"), std::string(20000, static_cast<char>('a' + value % 26)));
        for (int key = 0; key < Keys; ++key) {
            ASSERT_EQ(store.GetInt(std::to_string(key)), value);
        }
        const std::string token = CredentialStore(folder.Path()).GetString("token");
        // Preferences land first in each pass. A kill between the two leaves, say, 12 in the
        // preferences and 11 in the token; a token ahead of the preferences would mean that the
        // order was broken.
        EXPECT_THAT(token, testing::AnyOf(std::to_string(value), std::to_string(value - 1))) << "flushed after them";
    }
    // A killed writer is no damage: none of the 25 reopenings may log an error.
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// The rubbish ends in the round's number, so the two copies can be told apart. The second has to
// take the next free suffix, because `.unreadable-1` is already there.
TEST_F(StorageTest, AnUnreadableStoreIsSetAsideAndNeverOverwritten) {
    for (const std::string number : {"1", "2"}) {
        const std::string rubbish = std::string(200, 'x') + number;
        files::Replace(file, rubbish);
        PreferenceStore store(file);
        store.SetInt("gold", 5);
        // The flush succeeds because a fresh file takes the place of the rubbish, which the next
        // line finds unchanged under its new name.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(files::ReadText(file.string() + ".unreadable-" + number), rubbish);
    }
    EXPECT_EQ(log.Count("set aside"), 2);
}

/// Every row of a preference file as SQLite quotes it, by key; with `byRowid`, only those that lookups by rowid still
/// reach, as someone mending the file by hand would read them, and nothing when it can't be opened.
std::map<std::string, std::string> Rows(const fs::path& file, bool byRowid = false) {
    std::map<std::string, std::string> rows;
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // The plain query walks the table in order and stops at the first page it can't read. A
        // lookup by rowid goes down from the root each time, so it can still reach rows behind a
        // damaged page.
        const char* sql = byRowid ? "SELECT key, quote(value) FROM preferences WHERE rowid = ?"
                                  : "SELECT key, quote(value) FROM preferences";
        if (sqlite3_prepare_v2(connection, sql, -1, &query, nullptr) == SQLITE_OK) {
            // The plain query has no parameter, so it runs once and the bind below does nothing.
            // Rows with a rowid above 400 are not looked up.
            for (int rowid = 1; rowid <= (byRowid ? 400 : 1); ++rowid) {
                // A statement must be reset before it takes a new value. The reset repeats the
                // error of the step before, which is ignored on purpose here: one unreachable row
                // must not end the search for the others.
                sqlite3_reset(query);
                sqlite3_bind_int(query, 1, rowid);
                // Ends on an error as well as after the last row, so damage shows as a shorter map
                // and not as a failure.
                while (sqlite3_step(query) == SQLITE_ROW) {
                    // `quote` keeps the types apart in text: the int 500 reads as 500, while the
                    // string would carry its quotation marks.
                    rows[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] =
                        reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
                }
            }
        }
        sqlite3_finalize(query);
    }
    // SQLite usually hands back a connection even when opening fails, so it is closed on every
    // path; closing a null one does nothing.
    sqlite3_close(connection);
    return rows;
}

// Answers the first row of SQLite's own check, which is "ok" for a sound file and otherwise
// describes a problem. Read-only opening creates nothing, so a missing file keeps the starting
// verdict, as does one that fails at a later step.
std::string Check(const fs::path& file) {
    sqlite3* connection = nullptr;
    std::string verdict = "can't be opened";
    sqlite3_stmt* check = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    // Before the close, which SQLite refuses while a statement is left. The pointer is still null
    // when opening failed, and finalising null does nothing.
    sqlite3_finalize(check);
    sqlite3_close(connection);
    return verdict;
}

/// A save after some sessions, written as the game writes it: a flush a session, values replaced again and again, a
/// document that outgrows its page, and keys that were deleted.
void WriteSessions(const fs::path& file) {
    PreferenceStore store(file);
    for (int session = 1; session <= 12; ++session) {
        store.SetString("user_id", "3f2b8c1e-9a4d-4e6f-b1c2-7d8e9f0a1b2c");
        store.SetString("player_name", "NightOwl");
        store.SetInt("coins", 41'164 * session + 1);
        store.SetInt("selected_vehicle", 2);
        store.SetInt("save_counter", session * 7);
        store.SetFloat("music_volume", 0.25f * static_cast<float>(session % 4));
        store.SetInt("distance_driven", session * 3);
        store.SetString("varnex_config_cache", std::string(3211, static_cast<char>('a' + session % 26)));
        // The padding grows from 300 spaces in the first session to 3,600 in the twelfth, so the
        // value keeps needing more room than its last version had.
        store.SetString("vehicles",
                        fmt::format(R"({{"vehicles":[{{"id":2,"owned":true,"upgradeLevel":{}}}]}})", session) +
                            std::string(300 * session, ' '));
        store.SetString("gold_cooldowns", std::string(40 * session, 'g'));
        store.SetString(fmt::format("goal_{}", session), std::string(200, 'x'));
        // Set in sessions 1, 4, 7 and 10 and deleted in the others. The twelfth deletes it, so it
        // is not among the final keys, though traces of it may remain in the file.
        if (session % 3 == 1) {
            store.SetString("vehicles_corrupt", "{\"vehicles\":[");
        } else {
            store.DeleteKey("vehicles_corrupt");
        }
        ASSERT_TRUE(Flushed(store)); // a transaction each, as sessions a while apart make them
    }
    // Removes goal_1, goal_3 and so on to goal_11. The six even goals and the ten other keys stay,
    // which makes the 16 values that the damage table counts against.
    for (int session = 1; session <= 12; session += 2) {
        store.DeleteKey(fmt::format("goal_{}", session));
    }
    ASSERT_TRUE(store.Flush());
}

// What is carried over is held between two bounds: nothing may appear that the undamaged file did
// not hold with that very value, and nothing may be missing that SQLite still reaches by rowid.
TEST_F(StorageTest, ADamagedFileKeepsEveryValueThatCanStillBeRead) {
    WriteSessions(file);
    const std::map<std::string, std::string> whole = Rows(file);
    const std::vector<std::uint8_t> bytes = files::Read(file);
    // The furthest offset in the table below is 16,384, so a file of this size makes sure that
    // each damage falls inside it.
    ASSERT_GT(bytes.size(), 24'000u);
    struct Damage {
        const char* what;
        DiskDamage where;
        // A floor and not an exact count, so a recovery that finds more still passes. It is 0 for
        // the three shortest cuts, where nothing is promised.
        std::size_t least; // values kept, of 16
    };
    // A row whose flag is true cuts the file at its first number and needs no end, hence the 0;
    // the others zero the bytes between their two numbers.
    const Damage damages[] = {
        {"cut at 100 bytes", {100, 0, true}, 0},
        {"cut at 4,096 bytes", {4096, 0, true}, 0},
        {"cut at 12,000 bytes", {12000, 0, true}, 0},
        {"cut at 16,384 bytes", {16384, 0, true}, 14},
        {"the header zeroed", {0, 100, false}, 16},
        {"page 1 zeroed", {0, 4096, false}, 16},
        {"page 2 zeroed", {4096, 8192, false}, 16},
        {"bytes 12,288 to 13,312 zeroed", {12288, 13312, false}, 14},
        {"bytes 15,000 to 16,000 zeroed", {15000, 16000, false}, 13},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::vector<std::uint8_t> damaged = damage.where.Applied(bytes);
        // Starts each case from an empty folder, so that the set-aside copy is number 1 again and
        // no earlier fresh file is taken for this one's.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        files::Replace(file, damaged);
        // Has to be read before the store opens, because opening moves the damaged file away and
        // puts a fresh one in its place.
        const std::map<std::string, std::string> reachable = Rows(file, true);

        std::size_t kept = 0;
        {
            PreferenceStore store(file);
            ASSERT_TRUE(store.Recovered());
            kept = store.Recovered()->keptValues;
        }
        EXPECT_EQ(files::Read(file.string() + ".unreadable-1"), damaged) << "the damaged file is never written";
        EXPECT_GE(kept, damage.least);
        // When nothing was kept there is no fresh file at all, so the check reports that it can't
        // be opened; a single kept value is enough for a sound one.
        EXPECT_EQ(Check(file), kept > 0 ? "ok" : "can't be opened") << "made with the first value";
        const std::map<std::string, std::string> carried = Rows(file);
        EXPECT_EQ(carried.size(), kept);
        for (const auto& [key, value] : carried) {
            // A key that the undamaged file lacked, such as goal_1, is compared with a word that
            // no quoted value equals, so a deleted value that came back from leftover bytes fails
            // here.
            EXPECT_EQ(whole.contains(key) ? whole.at(key) : "deleted", value) << key << " as it was last written";
        }
        for (const auto& [key, value] : reachable) {
            EXPECT_TRUE(carried.contains(key)) << key << ", which SQLite still reads by its rowid";
        }
    }
}

// Opening recovers the values into memory even while the disk refuses the fresh file. The damaged
// one must then stay under its own name, since it is still the only copy on the disk, and move
// aside only once a later flush gets through.
TEST_F(StorageTest, ADamagedFileKeepsItsPlaceUntilWhatCouldBeReadOfItIsWrittenWhole) {
    WriteSessions(file);
    const std::vector<std::uint8_t> damaged = DiskDamage{.from = 4096, .to = 8192}.Applied(files::Read(file));
    using Call = FailingDisk::Call;
    for (const FailingDisk::Fault fault : {FailingDisk::Fault{Call::Write, ENOSPC}, FailingDisk::Fault{Call::Sync, EIO},
                                           FailingDisk::Fault{Call::Rename, EACCES}}) {
        SCOPED_TRACE(fmt::format("{} fails with {}", ToString(fault.call), std::strerror(fault.error)));
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        files::Replace(file, damaged);
        // Optional so that the store can be opened inside the block with the failing disk and
        // still be there after the disk works again.
        std::optional<PreferenceStore> store;
        {
            const FailingDisk disk(folder.Path(), fault);
            store.emplace(file);
            EXPECT_GE(disk.Failures(), 1);
        }
        ASSERT_TRUE(store->Recovered());
        const std::size_t kept = store->Recovered()->keptValues;
        EXPECT_GT(kept, 0u);
        EXPECT_EQ(files::Read(file), damaged) << "in its place, for the next start to read again";
        EXPECT_FALSE(fs::exists(file.string() + ".unreadable-1"));
        // Nothing was set since the store opened, so this flush has only the recovered values to
        // write: they must have stayed pending after the failed attempt.
        EXPECT_TRUE(Flushed(*store)) << "once the disk lets it";
        EXPECT_EQ(files::Read(file.string() + ".unreadable-1"), damaged);
        EXPECT_EQ(Rows(file).size(), kept);
    }
}

/// A full disk may refuse the sync of the folder once the fresh file has taken the damaged one's place: the player is
/// told, the values go into the fresh file again with the next flush, and the fresh file is never set aside in turn.
TEST_F(StorageTest, AFreshFileWhoseFolderWontSyncStaysInTheDamagedOnesPlace) {
    WriteSessions(file);
    const std::vector<std::uint8_t> damaged = DiskDamage{.from = 4096, .to = 8192}.Applied(files::Read(file));
    // A rehearsal without a fault that finds which sync to fail. It numbers the syncs from 0 and
    // answers the number of the last one on the folder itself: for file, file, folder that is 2,
    // so two syncs pass and the third fails. It answers -1 if the folder was never synced.
    const auto syncOfTheFolderAfterTheRename = [&] {
        // Done before the disk starts noting calls, as in the real run below, so that the syncs of
        // this replacement don't shift the numbering.
        files::Replace(file, damaged);
        const FailingDisk disk(folder.Path());
        const PreferenceStore store(file);
        const std::vector<FailingDisk::Noted> calls = disk.Calls();
        int syncs = 0;
        int last = -1;
        for (const FailingDisk::Noted& call : calls) {
            if (call.call == FailingDisk::Call::Sync) {
                last = call.path == fs::path(folder.Path()) ? syncs : last;
                ++syncs;
            }
        }
        // Removes the fresh file and the set-aside copy, so that the real run starts from the same
        // folder and makes the same calls.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        return last;
    };
    const int after = syncOfTheFolderAfterTheRename();
    ASSERT_GE(after, 0);
    files::Replace(file, damaged);
    std::optional<PreferenceStore> store;
    {
        const FailingDisk disk(folder.Path(),
                               {.call = FailingDisk::Call::Sync, .error = ENOSPC, .after = after, .times = 1});
        store.emplace(file);
        EXPECT_EQ(disk.Failures(), 1);
    }
    EXPECT_TRUE(log.Contains("took the place of the damaged file, but its folder could not be synced"));
    const std::size_t kept = store->Recovered()->keptValues;
    store->SetInt("gold", 77);
    EXPECT_TRUE(Flushed(*store));
    EXPECT_EQ(files::Read(file.string() + ".unreadable-1"), damaged);
    EXPECT_FALSE(fs::exists(file.string() + ".unreadable-2")) << "the fresh file, set aside as if damaged";
    // One more than was recovered, because the saved sessions have no "gold" of their own. All the
    // others must be in the file beside it.
    EXPECT_EQ(Rows(file).size(), kept + 1);
    log.Clear();
}

// Both stores meet a full disk, then a working one. The preference store tells its listener once;
// the credential store's failure goes to the log but not to that listener.
TEST_F(StorageTest, AFailedFlushIsReportedAndItsValuesStayPending) {
    PreferenceStore store(file);
    CredentialStore credentials(folder.Path());
    std::vector<PreferenceStore::WriteFailure> failures;
    store.WriteFailed.Add([&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
    store.SetInt("gold", 5);
    credentials.SetString("token", "abc");
    {
        const FullDisk full;
        EXPECT_FALSE(Flushed(store));
        EXPECT_FALSE(Flushed(credentials));
    }
    EXPECT_EQ(log.Count("could not be written"), 2);
    EXPECT_THAT(failures, testing::ElementsAre(PreferenceStore::WriteFailure::NoSpace)) << "what the system said";
    // No value was set again in between, so the two flushes can only succeed by writing what the
    // refused ones left pending.
    EXPECT_TRUE(Flushed(store));
    EXPECT_TRUE(Flushed(credentials));
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 5);
    EXPECT_EQ(CredentialStore(folder.Path()).GetString("token"), "abc");
}

/// A full disk stays full while the game saves again and again: the log hears of it once, not at every save.
TEST_F(StorageTest, ADiskThatStaysFullIsLoggedOnceAndAgainWhenItTakesTheSave) {
    PreferenceStore store(file);
    {
        const FullDisk full;
        // A new amount each time gives every flush something to write. The 30 refusals make the
        // number in the later log line, and the last amount, 30, is the one that has to land.
        for (int gold = 1; gold <= 30; ++gold) {
            store.SetInt("gold", gold);
            EXPECT_FALSE(Flushed(store));
        }
    }
    EXPECT_EQ(log.Count("could not be written"), 1);
    EXPECT_TRUE(Flushed(store));
    EXPECT_TRUE(log.Contains("is saved again, after 30 refused flush(es)"));
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 30);
}

// A replacement is written to a `.tmp` twin and then renamed, so a refusal before the rename must
// leave the old bytes. The two texts differ in letter and in length, which makes any mixture of
// them visible.
TEST_F(StorageTest, AReplacementThatTheDiskRefusesAtAnyStepIsReportedAndLeavesTheFileItWasToReplace) {
    using Call = FailingDisk::Call;
    const struct {
        FailingDisk::Fault fault;
        // True when the new bytes already bear the name as the fault strikes: the call still
        // throws, but the record then reads as the fresh text.
        bool renamed = false;
    } cases[] = {
        {{Call::Open, EACCES}},  {{Call::Write, ENOSPC}},      {{Call::Write, EIO}},
        {{Call::Sync, EIO}},     {{Call::Close, EIO}},         // as a file system that writes late says
        {{Call::Rename, EXDEV}}, {{Call::Sync, EIO, 1}, true}, // the folder's, after the file's own: the new name may
                                                               // not outlast the power
    };
    const fs::path record = folder.Path() / "record.bin";
    const std::string old(100'000, 'o');
    const std::string fresh(120'000, 'n');
    for (const auto& [fault, renamed] : cases) {
        SCOPED_TRACE(fmt::format("{} fails with {}", ToString(fault.call), std::strerror(fault.error)));
        files::Replace(record, old);
        {
            const FailingDisk disk(folder.Path(), fault);
            // Two error codes are equal only if their categories are too, so this holds the layer
            // to the system's own error number in the generic category.
            EXPECT_THAT([&] { files::Replace(record, fresh); },
                        testing::Throws<std::system_error>(testing::Property(
                            &std::system_error::code, std::error_code(fault.error, std::generic_category()))));
            // Exactly one: the refused call is not repeated before the error is thrown.
            EXPECT_EQ(disk.Failures(), 1);
        }
        EXPECT_EQ(files::ReadText(record), renamed ? fresh : old);
        EXPECT_FALSE(fs::exists(record.string() + ".tmp")) << "no twin is left behind";
    }
}

// The order is what is tested. The twin is synced before the rename, or a power cut could leave
// the name on bytes that never arrived; the folder is synced after it, or the rename itself could
// be lost.
TEST_F(StorageTest, AReplacedFileAndTheFolderThatNamesItAreOnTheDiskWhenItReturns) {
    const fs::path record = folder.Path() / "record.bin";
    const fs::path twin = record.string() + ".tmp";
    const FailingDisk disk(folder.Path());
    files::Replace(record, "fresh");
    std::vector<FailingDisk::Noted> steps;
    // Opens and writes are left out, because the text may be written in any number of pieces
    // without changing the promise.
    std::ranges::copy_if(disk.Calls(), std::back_inserter(steps), [](const FailingDisk::Noted& noted) {
        return noted.call != FailingDisk::Call::Open && noted.call != FailingDisk::Call::Write;
    });
    using Call = FailingDisk::Call;
    EXPECT_THAT(steps, testing::ElementsAre(FailingDisk::Noted{Call::Sync, twin}, FailingDisk::Noted{Call::Close, twin},
                                            FailingDisk::Noted{Call::Rename, record},
                                            FailingDisk::Noted{Call::Sync, folder.Path()},
                                            FailingDisk::Noted{Call::Close, folder.Path()}));
}

// The second picture has the same size but another colour, so its bytes would show if the file
// were written in place.
TEST_F(StorageTest, AScreenshotThatCantBeWrittenLeavesTheOneBefore) {
    const fs::path picture = folder.Path() / "shot.png";
    Image(64, 32, {200, 40, 40, 255}).SavePng(picture);
    const std::vector<std::uint8_t> before = files::Read(picture);
    {
        const FullDisk full;
        EXPECT_THROW(Image(64, 32, {40, 40, 200, 255}).SavePng(picture), std::system_error);
    }
    EXPECT_EQ(files::Read(picture), before);
}

TEST_F(StorageTest, WhatIsNoFileIsRefusedAtOnceAndNeverWaitedOn) {
    const fs::path pipe = folder.Path() / "pipe";
    // Opening a pipe to read it normally blocks until someone opens it to write, and nobody does
    // so here. A read that did not look at the kind of file first would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder.Path() / "folder");
    for (const fs::path& path : {pipe, folder.Path() / "folder"}) {
        // The time limit turns a hang into a failure. Only a `std::system_error` counts as
        // refusal; a read that returns normally answers false.
        EXPECT_TRUE(HoldsWithin(5, [&] {
            try {
                files::Read(path);
            } catch (const std::system_error&) {
                return true;
            }
            return false;
        })) << path.filename();
    }
}

/// The files layer sets this for the whole program before `main`, as for the game: nothing here sets the signal.
TEST_F(StorageTest, AFileSizeLimitFailsTheWritesOfTheGameInsteadOfEndingIt) {
    // The limit binds a whole process, so it is set in a child and the rest of the tests keep
    // theirs.
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The save is far larger than these 4,096 bytes. A write past the limit raises SIGXFSZ,
        // which ends a process by default; with the signal ignored the write fails with an error
        // instead.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const DataFolder data(folder.Path());
        PreferenceStore store(data.Path() / "preferences.db");
        store.SetString("bulk", std::string(100'000, 'x'));
        // Turned round on purpose: a refused flush is the success here and gives 0. A process
        // ended by the signal gives no exit code at all, which the parent checks first.
        _exit(Flushed(store) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush is refused";
}

// A file that can't be read is not taken for a damaged one. The store opens without its values,
// refuses to flush over it, keeps the changes pending and sets nothing aside, so a later start
// finds the save as it was.
TEST_F(StorageTest, ASaveThatTheDiskWontGiveUpIsLeftAsItIsAndNeverWrittenOver) {
    {
        PreferenceStore store(file);
        store.SetInt("gold", 5'000);
        ASSERT_TRUE(store.Flush());
    }
    const std::vector<std::uint8_t> saved = files::Read(file);
    using Call = FailingDisk::Call;
    // The third fault lets two reads pass first, so the store meets it after it has already begun
    // to read the file.
    for (const FailingDisk::Fault fault : {FailingDisk::Fault{Call::Open, EACCES}, FailingDisk::Fault{Call::Read, EIO},
                                           FailingDisk::Fault{Call::Read, EIO, 2}}) {
        SCOPED_TRACE(
            fmt::format("{} fails with {} after {}", ToString(fault.call), std::strerror(fault.error), fault.after));
        {
            const FailingDisk disk(folder.Path(), fault);
            PreferenceStore store(file);
            EXPECT_FALSE(store.Recovered()) << "nothing says that the file is spoilt";
            std::vector<PreferenceStore::WriteFailure> failures;
            store.WriteFailed.Add([&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
            // What a game would do without its save: the default 150 plus 10 makes 160, which must
            // never replace the 5,000 on the disk.
            store.SetInt("gold", store.GetInt("gold", 150) + 10);
            EXPECT_FALSE(store.Flush());
            EXPECT_THAT(failures, testing::ElementsAre(PreferenceStore::WriteFailure::Unreadable));
            EXPECT_TRUE(store.HasPendingChanges());
        }
        EXPECT_EQ(files::Read(file), saved);
        // The default iterator is the end, so this counts the folder's entries: the save alone.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "nothing was set aside";
        EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 5'000) << "the next start reads it";
    }
}

// Each fault strikes during the second flush. The first one must then still be readable in full,
// the listener must hear the kind of failure once, and the same changes must land when the disk
// works again.
TEST_F(StorageTest, AFlushThatTheDiskRefusesAtAnyStepLeavesTheLastOneWholeAndIsTriedAgain) {
    using Call = FailingDisk::Call;
    using enum PreferenceStore::WriteFailure;
    // A full disk is told as `NoSpace`, a refused permission as `NotAllowed` and the others as
    // `Other`. The number after an error lets that many calls pass, so the three sync rows strike
    // the first, second and third sync.
    const struct {
        FailingDisk::Fault fault;
        PreferenceStore::WriteFailure told;
    } cases[] = {
        {{Call::Write, ENOSPC}, NoSpace}, {{Call::Write, EIO, 2}, Other}, {{Call::Sync, EIO}, Other},
        {{Call::Sync, EIO, 1}, Other},    {{Call::Sync, EIO, 2}, Other},  {{Call::Open, EACCES}, NotAllowed},
        {{Call::Read, EIO}, Other},
    };
    for (const auto& [fault, told] : cases) {
        SCOPED_TRACE(
            fmt::format("{} fails with {} after {}", ToString(fault.call), std::strerror(fault.error), fault.after));
        const TemporaryFolder here;
        const fs::path saved = here.Path() / "preferences.db";
        PreferenceStore store(saved);
        std::vector<PreferenceStore::WriteFailure> failures;
        store.WriteFailed.Add([&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
        store.SetInt("gold", 1);
        ASSERT_TRUE(Flushed(store));
        store.SetInt("gold", 2);
        // Large enough to need many pages, so that the flush has later writes for the fault to hit
        // and would leave half-written data if it were not undone.
        store.SetString("bulk", std::string(50'000, 'b'));
        {
            const FailingDisk disk(here.Path(), fault);
            EXPECT_FALSE(Flushed(store));
            EXPECT_GE(disk.Failures(), 1);
        }
        EXPECT_THAT(failures, testing::ElementsAre(told));
        {
            // A second store on the same path sees only what is on the disk, while the first still
            // holds 2 and the long text in memory.
            const PreferenceStore before(saved);
            EXPECT_EQ(before.GetInt("gold"), 1) << "the last flush, whole";
            EXPECT_FALSE(before.HasKey("bulk"));
        }
        EXPECT_TRUE(Flushed(store)) << "tried again";
        EXPECT_EQ(PreferenceStore(saved).GetInt("gold"), 2);
    }
}

/// What the disk holds of the files under `from` after a power cut now, in a folder of its own.
void CopyAfterPowerCut(const FailingDisk& disk, const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        // A file of which a power cut leaves nothing has no bytes here and is left out of the
        // copy.
        if (const auto bytes = disk.AfterPowerCut(entry.path())) {
            // Keeps the names, because SQLite finds a journal beside its database by its name and
            // needs it to undo an unfinished write.
            files::Replace(to / entry.path().filename(), *bytes);
        }
    }
}

/// After a write-back error the kernel may drop the pages that it could not write and count them clean: a second sync
/// of the file then succeeds without them. At whichever sync of a save the disk fails so, what is said to be saved,
/// at once or when it is tried again, is what a power cut leaves.
TEST_F(StorageTest, ASaveTriedAgainAfterASyncThatLostItsPagesIsOnTheDiskWhenItIsSaidToBe) {
    {
        // The disk as this test has it: syncing again is not saving again.
        const TemporaryFolder here;
        const fs::path path = here.Path() / "file";
        files::Replace(path, std::string_view("old"));
        const FailingDisk disk(here.Path(),
                               {.call = FailingDisk::Call::Sync, .error = EIO, .times = 1, .dropsWhatItHeld = true});
        const int descriptor = open(path.c_str(), O_WRONLY);
        ASSERT_EQ(write(descriptor, "new", 3), 3);
        // The first sync fails and drops the three bytes, and the second has nothing left to write
        // and succeeds. The old text after the power cut shows that success alone means nothing.
        EXPECT_NE(fsync(descriptor), 0);
        EXPECT_EQ(fsync(descriptor), 0);
        close(descriptor);
        EXPECT_THAT(disk.AfterPowerCut(path), testing::Optional(testing::ElementsAre('o', 'l', 'd')));
    }
    // Moves the fault one sync further each round and ends with the first round that meets none,
    // so each sync of the sequence fails once without their number being written here.
    for (int after = 0;; ++after) {
        SCOPED_TRACE(fmt::format("the sync after {} fails", after));
        const TemporaryFolder here;
        const fs::path saved = here.Path() / "preferences.db";
        const fs::path secret = here.Path() / "secret";
        PreferenceStore store(saved);
        FailingDisk disk(
            here.Path(),
            {.call = FailingDisk::Call::Sync, .error = EIO, .after = after, .times = 1, .dropsWhatItHeld = true});
        // Opens a copy of what the power cut leaves, so that the running store and its files are
        // not disturbed. A missing secret counts as an empty text, which is what both flush rounds
        // expect.
        const auto survives = [&](int gold, char fill, std::string_view kept) {
            const TemporaryFolder cut;
            CopyAfterPowerCut(disk, here.Path(), cut.Path());
            const PreferenceStore afterTheCut(cut.Path() / "preferences.db");
            const std::string keptThere =
                fs::exists(cut.Path() / "secret") ? files::ReadText(cut.Path() / "secret") : "";
            return afterTheCut.GetInt("gold") == gold && afterTheCut.GetString("bulk") == std::string(20'000, fill) &&
                   keptThere == kept;
        };
        const auto replaced = [&](std::string_view text) {
            try {
                files::Replace(secret, text);
                return true;
            } catch (const std::system_error&) {
                return false;
            }
        };
        // The second round overwrites the first with another letter, so pages of 'a' that stayed
        // on the disk can't pass for the new text.
        for (const auto& [gold, fill] : {std::pair(1, 'a'), std::pair(2, 'b')}) {
            store.SetInt("gold", gold);
            store.SetString("bulk", std::string(20'000, fill));
            if (!Flushed(store)) {
                // The fault strikes once, so this try meets a working disk. It counts only if the
                // lost pages are written again and not merely synced, which the power cut below
                // finds out.
                ASSERT_TRUE(Flushed(store)) << "tried again";
            }
            EXPECT_TRUE(survives(gold, fill, "")) << "flush " << gold;
        }
        if (!replaced("kept")) {
            ASSERT_TRUE(replaced("kept")) << "tried again";
        }
        EXPECT_TRUE(survives(2, 'b', "kept"));
        if (disk.Failures() == 0) {
            // At least four rounds, 0 to 3, must have met the fault; an earlier end would mean
            // that some step was saved without a sync.
            EXPECT_GT(after, 3) << "every sync of two flushes and a replacement met the fault";
            break;
        }
    }
}

/// A disk may take fewer bytes than it was handed, and a signal may break into a call: neither is a failure, and what
/// lands is whole.
TEST_F(StorageTest, WritesCutShortAndCallsBrokenIntoLandWhole) {
    using Call = FailingDisk::Call;
    // At 1,000 bytes a write, the text of 50,000 takes at least 50 calls. The interrupted calls
    // fail three times in a row and then go through, so a single repeat would not do.
    const FailingDisk::Fault cases[] = {
        {.call = Call::Write, .writesAtMost = 1000},
        {.call = Call::Write, .error = EINTR, .times = 3},
        {.call = Call::Read, .error = EINTR, .times = 3},
    };
    const std::string bulk(50'000, 'b');
    for (const FailingDisk::Fault& fault : cases) {
        SCOPED_TRACE(fmt::format("{} {}", ToString(fault.call), fault.writesAtMost > 0 ? "cut short" : "broken into"));
        const TemporaryFolder here;
        const fs::path saved = here.Path() / "preferences.db";
        {
            PreferenceStore store(saved);
            store.SetInt("gold", 1);
            ASSERT_TRUE(Flushed(store));
        }
        // Begins only after the first save, so the reopening, the flush and the replacement below
        // all run with the calls disturbed.
        const FailingDisk disk(here.Path(), fault);
        {
            PreferenceStore store(saved);
            EXPECT_EQ(store.GetInt("gold"), 1);
            store.SetString("bulk", bulk);
            EXPECT_TRUE(Flushed(store));
        }
        files::Replace(here.Path() / "secret", bulk);
        EXPECT_EQ(files::ReadText(here.Path() / "secret"), bulk);
        EXPECT_EQ(PreferenceStore(saved).GetString("bulk"), bulk);
        // Cut and interrupted calls count here as well: without any, the case would have tested an
        // undisturbed disk.
        EXPECT_GT(disk.Failures(), 0);
    }
}

/// Each in a child process, because a flush that waited for the held disk would never return.
TEST_F(StorageTest, AFlushNeverWaitsForTheDiskAndThoseMadeWhileItWritesLandAsOne) {
    EXPECT_TRUE(HoldsWithin(20, [&] {
        PreferenceStore store(file);
        FailingDisk disk(folder.Path());
        disk.HoldSyncs();
        store.SetInt("gold", 1);
        // The writer has to be stuck in its first sync before more is flushed, or the later
        // flushes could join the first and spoil the count.
        bool handedOver = store.Flush() && disk.WaitForHeldSync(10.0);
        for (int gold = 2; gold <= 5; ++gold) {
            store.SetInt("gold", gold);
            store.SetInt(fmt::format("goal_{}", gold), gold);
            handedOver = handedOver && store.Flush();
        }
        // Four more flushes have been handed over by now, yet only one sync waits: they queue
        // behind it and don't start writes of their own.
        const bool heldOne = disk.HeldSyncs() == 1;
        disk.ReleaseSyncs();
        const bool landed = store.WaitForWrites();
        const fs::path database = fs::weakly_canonical(file);
        // Each commit syncs the database file once, so the two expected are the held flush and one
        // for the four that came after. The path is resolved first because it has to equal the
        // noted one exactly.
        const auto commits = std::ranges::count(disk.Calls(), FailingDisk::Noted{FailingDisk::Call::Sync, database});
        const PreferenceStore onDisk(file);
        bool all = onDisk.GetInt("gold") == 5;
        for (int gold = 2; gold <= 5; ++gold) {
            all = all && onDisk.GetInt(fmt::format("goal_{}", gold)) == gold;
        }
        return handedOver && heldOne && landed && all && commits == 2;
    }));
}

/// A purchase and what it bought are two flushes: the car must never be on the disk without the price.
TEST_F(StorageTest, AFlushThatTheDiskRefusesLandsWithTheOneThatWaitedBehindIt) {
    EXPECT_TRUE(HoldsWithin(20, [&] {
        PreferenceStore store(file);
        std::vector<PreferenceStore::WriteFailure> failures;
        store.WriteFailed.Add([&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
        // Fails one sync only, the one the first flush is held in. The second flush is already
        // waiting when it is let go.
        FailingDisk disk(folder.Path(), {.call = FailingDisk::Call::Sync, .error = EIO, .times = 1});
        disk.HoldSyncs();
        store.SetInt("coins", 50);
        const bool handedOver = store.Flush() && disk.WaitForHeldSync(10.0);
        store.SetInt("owned", 1);
        store.Flush();
        disk.ReleaseSyncs();
        const bool landed = store.WaitForWrites();
        const PreferenceStore onDisk(file);
        // One refusal is told, and both values are there afterwards: the refused 50 coins went
        // along with the purchase that waited behind them.
        return handedOver && landed && failures == std::vector{PreferenceStore::WriteFailure::Other} &&
               disk.Failures() == 1 && onDisk.GetInt("coins") == 50 && onDisk.GetInt("owned") == 1;
    }));
}

/// A game that is sent away or quits may be ended right after: by then its save is on the disk.
TEST_F(StorageTest, PausingAndQuittingWaitForTheWriteInFlight) {
    for (const bool quits : {false, true}) {
        SCOPED_TRACE(quits ? "quitting" : "pausing");
        const TemporaryFolder here;
        Engine engine({.dataFolder = here.Path(), .virtualTime = true});
        engine.RunFrame(1.0 / 60.0);
        FailingDisk disk(here.Path());
        disk.HoldSyncs();
        PreferenceStore::Current().SetInt("coins", 500);
        ASSERT_TRUE(PreferenceStore::Current().Flush());
        ASSERT_TRUE(disk.WaitForHeldSync(10.0));
        // Only makes a game that would not wait read the disk before the write is through.
        std::jthread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            disk.ReleaseSyncs();
        });
        if (quits) {
            engine.Quit();
        } else {
            engine.SetSuspended(Engine::Suspension::Minimised, true);
            engine.RunFrame(1.0 / 60.0);
        }
        // Read straight from the file while the engine still exists, so the value can't come from
        // the store's memory.
        EXPECT_EQ(Rows(here.Path() / "preferences.db")["coins"], "500");
    }
}

/// A dying or a network disk may never finish a sync. Saving never waits for it; a pause and quitting wait a while,
/// then go on: the log says which values are not saved, nothing is told as saved, and the writer still stores them if
/// the disk answers.
TEST_F(StorageTest, PausingAndQuittingGiveUpOnADiskThatNeverAnswersAndSayWhatIsNotSaved) {
    EXPECT_TRUE(HoldsWithin(30, [&] {
        // The patience is kept for the whole process, so the child also keeps this short one away
        // from the other tests.
        DiskWriter::SetPatience(0.5);
        FailingDisk disk(folder.Path());
        // Optional so that the engine can be destroyed further down while the disk still holds the
        // write.
        std::optional<Engine> engine(std::in_place, Engine::Options{.dataFolder = folder.Path(), .virtualTime = true});
        engine->RunFrame(1.0 / 60.0);
        std::vector<PreferenceStore::WriteFailure> failures;
        PreferenceStore::Current().WriteFailed.Add(
            [&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
        disk.HoldSyncs();
        PreferenceStore::Current().SetInt("coins", 500);
        const bool held = PreferenceStore::Current().Flush() && disk.WaitForHeldSync(10.0);
        CredentialStore::Current().SetString("token", "abc");
        const bool handedOver = CredentialStore::Current().Flush();
        // Still playing, the player hears of it at the next save once the writer has waited as long as a pause would.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // The 600 ms of sleep have outlasted the patience of 0.5 s, so this flush tells the
        // listener, and the log names both the held value and the new one.
        PreferenceStore::Current().SetInt("owned", 1);
        PreferenceStore::Current().Flush();
        const bool told = failures == std::vector{PreferenceStore::WriteFailure::Other} &&
                          log.Contains("these 2 value(s) are not saved: coins, owned");

        // Both limits count from here: the pause has 3 s and the quitting after it has until 6 s,
        // well above the patience so that a slow machine still passes.
        const auto started = std::chrono::steady_clock::now();
        engine->SetSuspended(Engine::Suspension::Minimised, true);
        engine->RunFrame(1.0 / 60.0);
        const bool paused = std::chrono::steady_clock::now() - started < std::chrono::seconds(3) &&
                            log.Contains("the saved preferences (preferences.db), the saved credentials") &&
                            failures.size() == 1;
        const bool notSaved = !PreferenceStore::Current().WaitForWrites();
        engine->Quit();
        engine.reset(); // the store goes while its write still waits on the disk
        const bool quit = std::chrono::steady_clock::now() - started < std::chrono::seconds(6);

        // The engine and its stores are gone by now, so what lands from here on comes from the
        // writer's own copy of the values.
        disk.ReleaseSyncs();
        const bool landed = WritesLandWithin(10.0);
        const auto rows = Rows(folder.Path() / "preferences.db");
        return held && handedOver && paused && told && notSaved && quit && landed && rows.at("coins") == "500" &&
               rows.at("owned") == "1" && CredentialStore(folder.Path()).GetString("token") == "abc";
    }));
}

/// A process that ends while the disk holds a write waits for it as long as a pause would, then ends with its own
/// status. The disk may answer while the process is ending: by then nothing of the writer may run, for the statics
/// that it uses are being destroyed.
TEST(DiskWriterTeardownTest, AProcessThatEndsWhileTheDiskHangsEndsOnceItGivesUpAndNoWriteRunsInItsTeardown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, in which the statics below come first
    const TemporaryFolder folder;
    EXPECT_EXIT(
        {
            // Destroyed in the reverse order: the disk answers in the process's teardown, which then lasts a while.
            struct SlowTeardown {
                // Keeps the process in its teardown for 300 ms after the disk has answered, long
                // enough for a writer that was still running to show itself.
                ~SlowTeardown() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
            };
            static const SlowTeardown slow;
            static FailingDisk disk(folder.Path());
            DiskWriter::SetPatience(0.3);
            disk.HoldSyncs();
            DiskWriter::Post([path = folder.Path() / "save"] {
                // The held disk stops this call at its sync. If it ever came through, the next
                // line would print the words that the matcher at the end forbids.
                files::Replace(path, std::string_view("coins 500"));
                std::fprintf(stderr, "a write ran in the teardown\n");
            });
            disk.WaitForHeldSync(10.0);
            const auto started = std::chrono::steady_clock::now();
            DiskWriter::WaitForAll();
            std::fprintf(stderr, "gave up after %.1f s\n",
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            std::exit(7);
        },
        testing::ExitedWithCode(7),
        testing::AllOf(testing::HasSubstr("gave up after 0."), testing::Not(testing::HasSubstr("in the teardown"))));
}

/// The file under a running game can lose what it holds: emptied, damaged, replaced by another, or removed with its
/// folder. The game still holds every value, so the next flush puts them all back, never its changes alone.
TEST_F(StorageTest, AFileThatLosesWhatItHeldWhileTheGameRunsIsWrittenWholeAgain) {
    const fs::path other = folder.Path() / "other.db";
    // Only the file cut to half its length counts as damaged and is set aside; the others are
    // simply written anew, as the last check of each round demands.
    const std::vector<std::pair<std::string, std::function<void()>>> mishaps = {
        {"emptied", [&] { fs::resize_file(file, 0); }},
        {"damaged", [&] { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"replaced",
         [&] {
             {
                 // In a block of its own, so that the stranger is closed before its file takes
                 // over the name.
                 PreferenceStore stranger(other);
                 stranger.SetInt("stranger", 1);
                 ASSERT_TRUE(Flushed(stranger));
             }
             fs::rename(other, file);
         }},
        {"removed", [&] { fs::remove_all(folder.Path()); }},
    };
    for (const auto& [name, mishap] : mishaps) {
        SCOPED_TRACE(name);
        fs::create_directories(folder.Path());
        fs::remove(file);
        PreferenceStore store(file);
        for (int i = 0; i < 40; ++i) {
            store.SetString(fmt::format("car_{}", i), std::string(200, 'a' + i % 26));
        }
        ASSERT_TRUE(Flushed(store));
        mishap();
        store.SetInt("coins", 7);
        if (name == "removed") {
            // Without the folder the flush has to fail and keep everything, so that the same call
            // succeeds once the folder is back.
            EXPECT_FALSE(Flushed(store)) << "nowhere to write";
            fs::create_directories(folder.Path());
        }
        EXPECT_TRUE(Flushed(store));
        // A second change after the repair shows that the store goes on with the file it has just
        // written.
        store.SetInt("coins", 8);
        EXPECT_TRUE(Flushed(store)) << "and on as before";
        const PreferenceStore reread(file);
        // The 40 cars and the coins. Writing only the changes since the last flush would leave one
        // key, and keeping the stranger's file would add its own.
        EXPECT_EQ(reread.Keys().size(), 41u);
        EXPECT_EQ(reread.GetInt("coins"), 8);
        EXPECT_EQ(reread.GetString("car_39"), std::string(200, 'a' + 39 % 26));
        EXPECT_EQ(fs::exists(fs::path(file.string() + ".unreadable-1")), name == "damaged");
        fs::remove_all(folder.Path());
    }
}

/// Runs `check` in a child process that sees `folder` mounted read-only, and answers its exit code: 0 when all held,
/// 77 when this machine allows no private mounts.
int ExitCodeOnAReadOnlyFolder(const fs::path& folder, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        const char* const path = folder.c_str();
        // The order matters: a mount namespace of its own, then no passing on of mounts to the
        // rest of the machine, then the folder bound onto itself to make it a mount, and last that
        // mount made read-only, which a plain bind does not do. The first refusal ends the chain.
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
                             mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        _exit(!mounted ? 77 : check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which is neither the success nor the skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StorageTest, AReadOnlyFolderIsReadAndItsFailedFlushesAreReported) {
    {
        PreferenceStore store(file);
        CredentialStore credentials(folder.Path());
        store.SetInt("gold", 5);
        credentials.SetString("token", "abc");
        ASSERT_TRUE(store.Flush() && Flushed(credentials));
    }
    // Runs in the child, whose failed expectations would not reach this process, so everything is
    // gathered into one bool.
    const int code = ExitCodeOnAReadOnlyFolder(folder.Path(), [&] {
        PreferenceStore store(file);
        CredentialStore credentials(folder.Path());
        const bool read = store.GetInt("gold") == 5 && credentials.GetString("token") == "abc";
        std::vector<PreferenceStore::WriteFailure> failures;
        store.WriteFailed.Add([&](PreferenceStore::WriteFailure failure) { failures.push_back(failure); });
        store.SetInt("gold", 6);
        credentials.SetString("token", "def");
        const bool refused = !Flushed(store) && !Flushed(credentials);
        return read && refused && failures == std::vector{PreferenceStore::WriteFailure::NotAllowed} &&
               store.HasPendingChanges() && store.GetInt("gold") == 6 && log.Count("could not be written") == 2 &&
               !log.Contains("set aside");
    });
    if (code == 77) {
        GTEST_SKIP() << "this machine allows no private read-only mount";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 5);
    EXPECT_EQ(CredentialStore(folder.Path()).GetString("token"), "abc");
    // Three entries as before: the preference file and what the credential store keeps in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 3) << "nothing was set aside";
}

TEST_F(StorageTest, CredentialsAreEncryptedPrivateAndRefusedWhenTamperedWith) {
    CredentialStore store(folder.Path());
    store.SetString("token", "hunter2");
    ASSERT_TRUE(Flushed(store));
    // Only the credential store has written here, so each file in the folder must be open to its
    // owner alone and must not show the token.
    for (const fs::path& stored : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write) << stored;
        EXPECT_THAT(files::ReadText(stored), testing::Not(testing::HasSubstr("hunter2")));
    }

    std::vector<std::uint8_t> sealed = files::Read(folder.Path() / "credentials.bin");
    // Flips one bit close to the end of the file. The whole store is refused for it: the token is
    // missing, not garbled, and the file is set aside.
    sealed[sealed.size() - 4] ^= 1;
    files::Replace(folder.Path() / "credentials.bin", sealed);
    EXPECT_FALSE(CredentialStore(folder.Path()).HasKey("token"));
    EXPECT_TRUE(log.Contains("set aside"));
}

TEST_F(StorageTest, ASecondGameOnAFolderIsToldOfTheOption) {
    // Optional so that the first holder can let go halfway: the folder is refused while it is held
    // and can be taken again right after.
    std::optional<DataFolder> first(folder.Path());
    EXPECT_THAT([&] { DataFolder{folder.Path()}; },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("--data-dir")));
    first.reset();
    EXPECT_NO_THROW(DataFolder{folder.Path()});
}

} // namespace
} // namespace tolvane
