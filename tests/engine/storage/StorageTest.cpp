#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

class StorageTest : public testing::Test {
protected:
    LogCapture log;
    TemporaryFolder folder;
    const fs::path file = folder.Path() / "preferences.db";
};

/// No file can be written while it lives, even by root.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_limit);
        const rlimit none{0, _limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_limit);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _limit{};
    void (*_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

TEST_F(StorageTest, OnlyWhatWasFlushedComesBackAndWithItsType) {
    {
        PreferenceStore store(file);
        store.SetInt("int", 7);
        store.SetFloat("float", 1.0f);
        store.SetString("text'); DROP TABLE preferences; --", "007");
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
        store.SetInt("int", 8);
    }
    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("int"), 7);
    EXPECT_EQ(store.GetFloat("float"), 1.0f);
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("text'); DROP TABLE preferences; --"), "007");
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST_F(StorageTest, AKillDuringFlushesLeavesAllOfOneOrNoneOfIt) {
    constexpr int Keys = 40;
    for (int round = 0; round < 25; ++round) {
        int flushed[2];
        ASSERT_EQ(pipe(flushed), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            PreferenceStore store(file);
            CredentialStore credentials(folder.Path());
            for (int value = store.GetInt("0") + 1;; ++value) {
                for (int key = 0; key < Keys; ++key) {
                    store.SetInt(std::to_string(key), value);
                }
                store.SetString("bulk", std::string(20000, static_cast<char>('a' + value % 26)));
                credentials.SetString("token", std::to_string(value));
                if (!store.Flush() || !credentials.Flush() || write(flushed[1], &value, sizeof value) < 0) {
                    _exit(1);
                }
            }
        }
        close(flushed[1]);
        int safeValue = 0;
        ASSERT_GT(read(flushed[0], &safeValue, sizeof safeValue), 0);
        usleep(static_cast<useconds_t>(round * 170)); // only spreads the kills over the steps of a flush
        kill(writer, SIGKILL);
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
        EXPECT_THAT(token, testing::AnyOf(std::to_string(value), std::to_string(value - 1))) << "flushed after them";
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(StorageTest, AnUnreadableStoreIsSetAsideAndNeverOverwritten) {
    for (const std::string number : {"1", "2"}) {
        const std::string rubbish = std::string(200, 'x') + number;
        files::Replace(file, rubbish);
        PreferenceStore store(file);
        store.SetInt("gold", 5);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(files::ReadText(file.string() + ".unreadable-" + number), rubbish);
    }
    EXPECT_EQ(log.Count("set aside"), 2);
}

TEST_F(StorageTest, AFailedFlushIsReportedAndItsValuesStayPending) {
    PreferenceStore store(file);
    CredentialStore credentials(folder.Path());
    store.SetInt("gold", 5);
    credentials.SetString("token", "abc");
    {
        const FullDisk full;
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(credentials.Flush());
    }
    EXPECT_EQ(log.Count("could not be written"), 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(credentials.Flush());
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 5);
    EXPECT_EQ(CredentialStore(folder.Path()).GetString("token"), "abc");
}

/// Runs `check` in a child process that sees `folder` mounted read-only, and answers its exit code: 0 when all held,
/// 77 when this machine allows no private mounts.
int ExitCodeOnAReadOnlyFolder(const fs::path& folder, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        const char* const path = folder.c_str();
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
                             mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        _exit(!mounted ? 77 : check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StorageTest, AReadOnlyFolderIsReadAndItsFailedFlushesAreReported) {
    {
        PreferenceStore store(file);
        CredentialStore credentials(folder.Path());
        store.SetInt("gold", 5);
        credentials.SetString("token", "abc");
        ASSERT_TRUE(store.Flush() && credentials.Flush());
    }
    const int code = ExitCodeOnAReadOnlyFolder(folder.Path(), [&] {
        PreferenceStore store(file);
        CredentialStore credentials(folder.Path());
        const bool read = store.GetInt("gold") == 5 && credentials.GetString("token") == "abc";
        store.SetInt("gold", 6);
        credentials.SetString("token", "def");
        const bool refused = !store.Flush() && !credentials.Flush();
        return read && refused && store.HasPendingChanges() && store.GetInt("gold") == 6 &&
               log.Count("could not be written") == 2 && !log.Contains("set aside");
    });
    if (code == 77) {
        GTEST_SKIP() << "this machine allows no private read-only mount";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 5);
    EXPECT_EQ(CredentialStore(folder.Path()).GetString("token"), "abc");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 3) << "nothing was set aside";
}

TEST_F(StorageTest, CredentialsAreEncryptedPrivateAndRefusedWhenTamperedWith) {
    CredentialStore store(folder.Path());
    store.SetString("token", "hunter2");
    ASSERT_TRUE(store.Flush());
    for (const fs::path& stored : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write) << stored;
        EXPECT_THAT(files::ReadText(stored), testing::Not(testing::HasSubstr("hunter2")));
    }

    std::vector<std::uint8_t> sealed = files::Read(folder.Path() / "credentials.bin");
    sealed[sealed.size() - 4] ^= 1;
    files::Replace(folder.Path() / "credentials.bin", sealed);
    EXPECT_FALSE(CredentialStore(folder.Path()).HasKey("token"));
    EXPECT_TRUE(log.Contains("set aside"));
}

TEST_F(StorageTest, ASecondGameOnAFolderIsToldOfTheOption) {
    std::optional<DataFolder> first(folder.Path());
    EXPECT_THAT([&] { DataFolder{folder.Path()}; },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("--data-dir")));
    first.reset();
    EXPECT_NO_THROW(DataFolder{folder.Path()});
}

} // namespace
} // namespace tolvane
