/*
 * Checks that room configurations survive real files, spoilt contents and several processes at
 * once, and that signed user values and password proofs accept or refuse what they should. The
 * configuration tests work in a folder of their own that goes when the test ends. Two of them
 * fork: one lets eight processes ask for the same file together, the other runs the room program
 * under a file-size limit and reads its error output through a pipe. The signing tests use no
 * files and pass the time in as a number, so the clock plays no part.
 */
#include "services/rooms/RoomsConfig.h"

#include "engine/storage/Files.h"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace tolvane {
namespace {

using testing::HasSubstr;
using testing::Not;

// The process id keeps test programs that run side by side apart, and the random number separates
// folders within one process. The destructor also runs when an ASSERT leaves the test early.
struct TemporaryFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("rooms-config-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    TemporaryFolder() { std::filesystem::create_directories(path); }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

TEST(RoomsConfig, IsWrittenForItsOwnerAloneAndReadBackWhole) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "rooms.config";
    const RoomsConfig written = RoomsConfig::Generate({.code = "asia", .host = "10.0.0.5", .port = 4000});
    written.Save(file);
    // Masked to the permission bits, the mode must be exactly 0600: one bit for group or others
    // fails the test.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const RoomsConfig read = RoomsConfig::Load(file);
    EXPECT_EQ(read.regions, written.regions);
    EXPECT_EQ(read.pieces, written.pieces);
    // Without this, a Generate that returned fixed pieces would pass the round trip above.
    EXPECT_NE(written.pieces, RoomsConfig::Generate({}).pieces);
}

TEST(RoomsConfig, AnUnusableFileIsNamedWithoutRepeatingItsContent) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "rooms.config";
    const std::string pieces =
        R"("key": {"a": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "b": "zz"})";
    // The texts fail in turn for not being JSON, for having no region, and, with a region present,
    // for the piece "zz", which isn't hexadecimal.
    for (const std::string& text : {std::string("not json"), R"({"regions": [], )" + pieces + "}",
                                    R"({"regions": [{"code": "eu", "host": "h", "port": 1}], )" + pieces + "}"}) {
        files::Replace(file, text);
        try {
            RoomsConfig::Load(file);
            ADD_FAILURE() << "loaded " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string()));
            // The first eight digits are enough to catch a message that quotes only the start of
            // the key.
            EXPECT_THAT(error.what(), Not(HasSubstr("00112233")));
        }
    }
}

TEST(RoomsConfig, TheLoopbackPiecesAreMadeOnceAndKept) {
    const TemporaryFolder folder;
    // The folder "user" doesn't exist yet, so the call has to create it along with the file.
    const std::filesystem::path file = folder.path / "user" / "loopback-rooms.json";
    const RoomsConfig first = RoomsConfig::LoopbackForUser(file);
    EXPECT_EQ(first.regions.front().host, "127.0.0.1");
    EXPECT_EQ(RoomsConfig::LoopbackForUser(file).pieces, first.pieces);
}

TEST(RoomsConfig, UnusableLoopbackPiecesAreSetAsideAndMadeAnew) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "loopback-rooms.json";
    RoomsConfig::LoopbackForUser(file);
    const std::string whole = files::ReadText(file);
    for (const std::string& spoilt :
         {std::string("\x7f\x01garbage"), whole.substr(0, whole.size() / 2), std::string()}) {
        // Emptying the folder removes what the last pass set aside, so the expected suffix is "-1"
        // each time.
        std::filesystem::remove_all(folder.path);
        std::filesystem::create_directories(folder.path);
        if (spoilt.empty()) {
            std::filesystem::create_directory(file); // a folder where the file should be
        } else {
            files::Replace(file, spoilt);
        }
        const RoomsConfig made = RoomsConfig::LoopbackForUser(file);
        // Load reads the original path by itself, which proves that the new pieces were stored
        // there and not merely returned.
        EXPECT_EQ(RoomsConfig::Load(file).pieces, made.pieces) << "kept for the next game";
        const std::filesystem::path aside = file.string() + ".unreadable-1";
        EXPECT_TRUE(spoilt.empty() ? std::filesystem::is_directory(aside) : files::ReadText(aside) == spoilt);
    }
}

TEST(RoomsConfig, GamesThatStartAtOnceAllTakeTheSamePieces) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "loopback-rooms.json";
    constexpr int Games = 8;
    for (int round = 0; round < 5; ++round) {
        // Each round has to start without a file, or the games would only read and never compete
        // to create it.
        std::filesystem::remove(file);
        int start[2];
        int answers[2];
        ASSERT_EQ(pipe(start), 0);
        ASSERT_EQ(pipe(answers), 0);
        for (int game = 0; game < Games; ++game) {
            // Each child blocks in read until the parent has forked all eight, so their calls
            // overlap as closely as possible.
            if (fork() == 0) {
                char go = 0;
                RoomKeyPieces pieces;
                if (read(start[0], &go, 1) == 1) {
                    try {
                        pieces = RoomsConfig::LoopbackForUser(file).pieces;
                    } catch (const std::exception&) {
                    }
                }
                // A child whose call threw still sends its pieces, so the parent gets a full
                // record and the comparison fails. _exit skips destructors: the child's copy of
                // the folder object would otherwise delete the folder under the other games.
                _exit(write(answers[1], &pieces, sizeof pieces) == sizeof pieces ? 0 : 1);
            }
        }
        // With its own copy of the write end open, the parent would never see the end of the pipe
        // if a child died without answering.
        close(start[0]);
        close(answers[1]);
        // One byte for each child: eight are written at once and each child reads one.
        const std::string go(Games, 'g');
        ASSERT_EQ(write(start[1], go.data(), go.size()), Games);
        close(start[1]);
        std::vector<RoomKeyPieces> taken(Games);
        for (RoomKeyPieces& pieces : taken) {
            ASSERT_EQ(read(answers[0], &pieces, sizeof pieces), static_cast<ssize_t>(sizeof pieces));
        }
        close(answers[0]);
        while (wait(nullptr) > 0) {
        }
        const RoomKeyPieces kept = RoomsConfig::Load(file).pieces;
        EXPECT_THAT(taken, testing::Each(kept)) << "round " << round;
    }
}

/// A file-size limit that leaves no room for the configuration: the program says why and ends with an error, as on a
/// full disk, and leaves no half-written file behind. The limit and the signal's default are set in the child alone,
/// as a shell's `ulimit -f` would set them.
TEST(RoomsConfig, InitUnderAFileSizeLimitReportsTheFailureAndLeavesNothing) {
    const TemporaryFolder folder;
    // The room program is looked for beside the test binary, whatever the working directory is.
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tolvane-rooms").string();
    const std::string file = (folder.path / "rooms.config").string();
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Only the soft limit is lowered, which is the one enforced. It applies to regular files,
        // so messages still get through the pipe.
        const rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        // An ignored signal would stay ignored across exec. With the default back, the program has
        // to deal with SIGXFSZ itself or be killed before it can report anything.
        std::signal(SIGXFSZ, SIG_DFL);
        dup2(said[1], STDERR_FILENO);
        execl(program.c_str(), program.c_str(), "--init", file.c_str(), nullptr);
        // Reached only if execl fails; 127 can't be mistaken for the expected exit status 1.
        _exit(127);
    }
    // Reading ends only when every write end is closed, the parent's included.
    close(said[1]);
    std::string error;
    char bytes[256];
    for (ssize_t count; (count = read(said[0], bytes, sizeof bytes)) > 0;) {
        error.append(bytes, static_cast<std::size_t>(count));
    }
    close(said[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(error, HasSubstr(file + " could not be written"));
    EXPECT_THAT(error, HasSubstr("File too large"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(RoomAuth, SignsUserAndTimeAndChecksTheWindow) {
    const RoomKeyPieces pieces = RoomsConfig::Generate({}).pieces;
    const RoomAuthValues values = RoomAuth::Create(pieces, "user-1", 1'700'000'000);
    ASSERT_EQ(values.parameters.size(), 3u);
    EXPECT_EQ(values.parameters[0].first, "userid");
    EXPECT_EQ(values.Parameter("ts"), "1700000000");
    const std::string hmac = values.Parameter("hmac");
    EXPECT_EQ(hmac.size(), 64u);
    EXPECT_EQ(hmac.find_first_not_of("0123456789abcdef"), std::string::npos);

    struct Case {
        const char* name;
        std::string user;
        std::string ts;
        std::string hmac;
        std::int64_t now;
        bool accepted;
    };
    // A signature holds for 300 s after its time and 30 s before it, both ends included: ...300
    // passes and ...301 fails, ...970 passes and ...969 fails.
    const Case cases[] = {
        {"as signed", "user-1", "1700000000", hmac, 1'700'000'000, true},
        {"at the window's end", "user-1", "1700000000", hmac, 1'700'000'300, true},
        {"past it", "user-1", "1700000000", hmac, 1'700'000'301, false},
        {"a little ahead", "user-1", "1700000000", hmac, 1'699'999'970, true},
        {"further ahead", "user-1", "1700000000", hmac, 1'699'999'969, false},
        {"another user", "user-2", "1700000000", hmac, 1'700'000'000, false},
        {"a sign in ts", "user-1", "+1700000000", hmac, 1'700'000'000, false},
        {"upper-case digits", "user-1", "1700000000",
         [&] {
             // A signature of digits alone has no upper-case form, so it is shortened by one
             // character instead to remain a wrong one.
             std::string upper = hmac;
             std::ranges::transform(upper, upper.begin(), ::toupper);
             return upper == hmac ? hmac.substr(1) : upper;
         }(),
         1'700'000'000, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RoomAuth::Verify(pieces, row.user, row.ts, row.hmac, row.now), row.accepted);
    }
}

TEST(RoomAuth, APasswordProofIsSaltedWithTheRoom) {
    EXPECT_EQ(RoomAuth::ProvePassword("A#1000", "pw"), RoomAuth::ProvePassword("A#1000", "pw"));
    EXPECT_NE(RoomAuth::ProvePassword("A#1000", "pw"), RoomAuth::ProvePassword("B#1000", "pw"));
    EXPECT_NE(RoomAuth::ProvePassword("A#1000", "pw"), RoomAuth::ProvePassword("A#1000", "pW"));
}

} // namespace
} // namespace tolvane
