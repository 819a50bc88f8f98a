#include "services/analytics/Journal.h"
#include "engine/storage/Files.h"
#include "support/EngineTest.h"
#include "support/FailingDisk.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <sstream>

namespace tolvane {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::istringstream text(files::ReadText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool IsRecord(const std::string& line, std::string_view kind) {
    const auto record = nlohmann::json::parse(line, nullptr, false);
    return !record.is_discarded() && record.value("kind", "") == kind;
}

TEST(JournalTest, APipeInTheJournalsPlaceLosesTheRecordsAndHoldsNothingUp) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "analytics.jsonl";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(HoldsWithin(5, [&] {
        Journal journal(file);
        journal.Write("lost", Json::object());
        return true;
    }));
}

/// A line that a full disk cut, in an earlier run or in this one, stays as it was, and the next record starts below it.
TEST(JournalTest, ARecordNeverJoinsALineThatTheDiskCut) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "analytics.jsonl";
    files::Replace(file, std::string_view(R"({"time":1,"kind":"first"})"
                                          "\n"
                                          R"({"time":2,"kin)"));
    Journal journal(file);
    journal.Write("second", Json::object());
    {
        // The disk takes 10 bytes more, so that the next record is cut.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{std::filesystem::file_size(file) + 10, limit.rlim_max};
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
        journal.Write("cut", Json{{"value", std::string(100, 'x')}});
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, handler);
    }
    journal.Write("third", Json::object());

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 5u) << files::ReadText(file);
    EXPECT_TRUE(IsRecord(lines[0], "first"));
    EXPECT_EQ(lines[1], R"({"time":2,"kin)") << "left for what it is";
    EXPECT_TRUE(IsRecord(lines[2], "second"));
    EXPECT_THAT(lines[3], testing::StartsWith(R"({"time":)"));
    EXPECT_EQ(lines[3].size(), 10u) << "what the disk took of the cut record";
    EXPECT_TRUE(IsRecord(lines[4], "third"));
}

/// The journal keeps to its limit when its file can't be moved aside, and tries to move it at a widening pace rather
/// than at every record, on the game's clock.
using JournalOnTheGameClock = EngineTest;

TEST_F(JournalOnTheGameClock, AFileThatCantMakeWayKeepsToItsLimitAndIsMovedOnceItCan) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "analytics.jsonl";
    constexpr std::uintmax_t Limit = 1000;
    Journal journal(file, Limit);
    for (int i = 0; i < 10; ++i) {
        journal.Write("kept", {{"value", i}});
    }
    {
        const FailingDisk stuck(folder.Path(), {.call = FailingDisk::Call::Rename, .error = EBUSY});
        for (int i = 0; i < 200; ++i) {
            journal.Write("lost", {{"value", i}});
        }
        // Each record had tried the move and then grown the file past its limit, to 9.5 kB.
        EXPECT_LE(std::filesystem::file_size(file), Limit);
        EXPECT_EQ(stuck.Failures(), 1);
        RunFor(1.5);
        journal.Write("lost", Json::object());
        EXPECT_EQ(stuck.Failures(), 2);
        EXPECT_EQ(log.Count("can't make way for new records"), 1);
    }
    RunFor(2.5);
    journal.Write("after", Json::object());
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_TRUE(IsRecord(Lines(file.string() + ".1").front(), "kept"));
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsRecord(lines[0], "after"));
    log.Clear();
}

} // namespace
} // namespace tolvane
