/*
 * Queues work from a second thread and checks that the main thread runs it in order during a
 * frame, that an exception stops only its own item, and that one dispatcher survives repeated
 * set-up and a scene load.
 */
#include "foundation/threading/MainThreadDispatcher.h"

#include "engine/async/Wait.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using MainThreadDispatcherTest = EngineTest;

Task<> NoteTwice(std::string* notes) {
    *notes += "r";
    co_await DelayFrames(2);
    *notes += "R";
}

TEST_F(MainThreadDispatcherTest, RunsWorkOfOtherThreadsInOrderPastOneThatThrows) {
    std::string notes;
    const auto note = [&](const char* word) {
        return [&notes, word] { notes += Engine::IsMainThread() ? word : "?"; };
    };
    // Queued before a dispatcher exists, this must wait and not be lost.
    MainThreadDispatcher::Enqueue(note("early "));
    MainThreadDispatcher::InitForRuntime();
    MainThreadDispatcher::InitForRuntime();
    Scene::Register("Next", [] { return std::vector<Scene::Step>(); });
    Scene::Load("Next");
    EXPECT_EQ(Scene::FindAll<MainThreadDispatcher>().size(), 1u);

    std::thread([&] {
        // The inner call already runs on the main thread and is carried out at once, so "a" comes
        // before the routine's "r".
        MainThreadDispatcher::Enqueue([&] { MainThreadDispatcher::Enqueue(note("a")); });
        MainThreadDispatcher::Enqueue([] { throw std::runtime_error("bad work"); });
        MainThreadDispatcher::EnqueueRoutine([&] { return NoteTwice(&notes); });
        MainThreadDispatcher::Enqueue(note("b"));
    }).join();
    // On the main thread this overtakes everything still queued.
    MainThreadDispatcher::Enqueue(note("now "));
    RunFrames();
    EXPECT_EQ(notes, "now early arb");
    RunFrames(2);
    EXPECT_EQ(notes, "now early arbR");
    EXPECT_EQ(log.Count("bad work"), 1);
    log.Clear();
}

} // namespace
} // namespace tolvane
