#include "services/rooms/RoomsConfig.h"

#include "engine/storage/Files.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tolvane {
namespace {

using testing::HasSubstr;
using testing::Not;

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
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const RoomsConfig read = RoomsConfig::Load(file);
    EXPECT_EQ(read.regions, written.regions);
    EXPECT_EQ(read.pieces, written.pieces);
    EXPECT_NE(written.pieces, RoomsConfig::Generate({}).pieces);
}

TEST(RoomsConfig, AnUnusableFileIsNamedWithoutRepeatingItsContent) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "rooms.config";
    const std::string pieces =
        R"("key": {"a": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "b": "zz"})";
    for (const std::string& text : {std::string("not json"), R"({"regions": [], )" + pieces + "}",
                                    R"({"regions": [{"code": "eu", "host": "h", "port": 1}], )" + pieces + "}"}) {
        files::Replace(file, text);
        try {
            RoomsConfig::Load(file);
            ADD_FAILURE() << "loaded " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string()));
            EXPECT_THAT(error.what(), Not(HasSubstr("00112233")));
        }
    }
}

TEST(RoomsConfig, TheLoopbackPiecesAreMadeOnceAndKept) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path / "user" / "loopback-rooms.json";
    const RoomsConfig first = RoomsConfig::LoopbackForUser(file);
    EXPECT_EQ(first.regions.front().host, "127.0.0.1");
    EXPECT_EQ(RoomsConfig::LoopbackForUser(file).pieces, first.pieces);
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
