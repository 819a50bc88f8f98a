/*
 * Runs the file helpers and the build symbols list against real files. The fixture makes a
 * temporary project folder the working directory, so that the relative paths in the tests land
 * inside it, and puts the old directory back afterwards. A test writes its input, calls a helper
 * and then judges it by what is on disk, by the lines returned or by the log.
 */
#include "engine/storage/Files.h"
#include "foundation/authoring/BuildSymbolsHelper.h"
#include "foundation/demos/SetRefTest.h"
#include "foundation/helpers/FileHelpers.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using namespace BuildSymbolsHelper;
using namespace TolvaneHelpers::File;
using testing::ElementsAre;

static_assert(SetRefAttribute(250, "Target", -5.0f).RootOffset() == 100);
static_assert(SetRefAttribute(-3, "Target", -5.0f).FieldWidthOffset() == 0.0f);

class ProjectFilesTest : public testing::Test {
protected:
    ProjectFilesTest() {
        fs::current_path(project.Path());
        fs::create_directory("assets");
    }
    ~ProjectFilesTest() override { fs::current_path(before); }

    // Members are initialised before the constructor body runs, so this still holds the old
    // directory. The destructor body goes back to it before project is destroyed.
    const fs::path before = fs::current_path();
    TemporaryFolder project;
    LogCapture log;
};

TEST_F(ProjectFilesTest, LinesAreReadWithoutOneBlankLineAtTheEnd) {
    // One blank line at the end is dropped, and no more than one: "a\n\n" splits into "a", "" and
    // "", of which the first two stay.
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"a\r\nb\rc", {"a", "b", "c"}}, {"a\n", {"a"}}, {"a\n  ", {"a"}}, {"a\n\n", {"a", ""}}, {"", {}}};
    for (const auto& [text, lines] : cases) {
        files::Replace("lines.txt", text);
        EXPECT_EQ(ReadAllLinesWithoutAppendExtraLine("lines.txt"), lines);
    }
    EXPECT_THROW(ReadAllLinesWithoutAppendExtraLine("missing.txt"), fs::filesystem_error);
    EXPECT_THROW(WriteAllLinesWithoutAppendExtraLine({}, "missing/lines.txt"), fs::filesystem_error);
}

TEST_F(ProjectFilesTest, EmptyingATreeKeepsItsFoldersAndWhatItLinksTo) {
    CreateDirectoriesIfNotExistOnPath("tree\\branch/leaf.txt");
    WriteAllLinesWithoutAppendExtraLine({}, "tree/branch/leaf.txt");
    WriteAllLinesWithoutAppendExtraLine({}, "assets/precious.txt");
    fs::create_directory_symlink("../assets", "tree/link");

    EmptyDirectory("tree");
    EXPECT_TRUE(fs::is_empty("tree/branch"));
    EXPECT_TRUE(fs::exists("assets/precious.txt"));
    // Files in a folder do not stop its deletion, as assets shows below, but tree still contains
    // the folder branch.
    EXPECT_THROW(DeleteDirectory("tree"), fs::filesystem_error);
    DeleteDirectory("assets");
    EXPECT_FALSE(fs::exists("assets"));
}

TEST_F(ProjectFilesTest, ASymbolIsRemovedByItsExactNameAndOtherLinesStay) {
    // Names are compared whole and without the blanks around them: UI does not match DEV_UI, and
    // FAST is a duplicate once " FAST " is in. The edits also write the compression-files line
    // that this text lacks.
    files::Replace(SymbolsPath(), "-r:compression\n-nowarn:42\n-define:DEV\n-define: DEV_UI \n");
    EXPECT_FALSE(TryRemoveSymbol("UI"));
    EXPECT_TRUE(TryRemoveSymbol("DEV"));
    EXPECT_TRUE(TryAddSymbol(" FAST "));
    EXPECT_FALSE(TryAddSymbol("FAST"));
    EXPECT_EQ(files::ReadText(SymbolsPath()),
              "-r:compression\n-r:compression-files\n-nowarn:42\n-define:DEV_UI\n-define:FAST");
    RemoveAllSymbols();
    EXPECT_EQ(files::ReadText(SymbolsPath()), "-r:compression\n-r:compression-files\n-nowarn:42");
}

TEST_F(ProjectFilesTest, AMissingSymbolsFileIsCreatedAndBadSymbolsAreRefused) {
    EXPECT_FALSE(HasSymbol("DEV"));
    EXPECT_TRUE(log.Contains("Symbols file not found in this path. Created one: " + SymbolsPath()));
    // The last of these would put -unsafe on a line of its own, as a further option.
    for (const char* symbol : {"", " ", "-define:DEV", "DEV\n-unsafe"}) {
        EXPECT_FALSE(TryAddSymbol(symbol));
    }
    EXPECT_THAT(ReadAllLinesWithoutAppendExtraLine(SymbolsPath()),
                ElementsAre("-r:compression", "-r:compression-files"));
}

} // namespace
} // namespace tolvane
