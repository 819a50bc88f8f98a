/*
 * Starts the whole game over a preferences file full of rubbish and checks that it still reaches
 * the main menu, keeps the unreadable bytes under another name and can save again.
 */
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/threading/MainThreadDispatcher.h"
#include "support/JourneyTest.h"

#include <thread>

namespace tolvane {
namespace {

using GameStartTest = JourneyTest;

TEST_F(GameStartTest, ReachesTheGarageOverAnUnreadableSaveAndServesOtherThreadsAtOnce) {
    const std::string rubbish(300, '?');
    files::Replace(dataFolder.Path() / "preferences.db", rubbish);
    Start();
    EXPECT_TRUE(MainThreadDispatcher::AmIOnTheMainThreadNow()) << "the dispatcher is made at start-up";
    bool ranOnMain = false;
    // Joining before the frame guarantees that the work is queued when RunFrame drains it.
    std::thread([&] { MainThreadDispatcher::Enqueue([&] { ranOnMain = Engine::IsMainThread(); }); }).join();
    game->RunFrame();
    EXPECT_TRUE(ranOnMain);

    game->UntilView("MainMenuScreen");
    EXPECT_EQ(files::ReadText(dataFolder.Path() / "preferences.db.unreadable-1"), rubbish);
    EXPECT_TRUE(log.Contains("can't be read"));
    EXPECT_TRUE(PreferenceStore::Current().Flush());
}

} // namespace
} // namespace tolvane
