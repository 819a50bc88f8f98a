/*
 * Checks how coroutine tasks wait, fail, get cancelled and combine when a frame loop drives them.
 * Tasks start running when called, and their waits are resumed as frames are stepped, either by
 * RunFrames and RunFor or inside Await, which also hands back the result or rethrows the error.
 * Notes pushed into a vector record which waits ended and in what order.
 */
#include "engine/async/Wait.h"
#include "engine/async/Workers.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using testing::ElementsAre;

// The push is reached only if the wait ends normally, so a cancelled or failed wait leaves no
// note. The vector is held by pointer and must outlive the coroutine.
Task<> NoteAfter(Task<> wait, std::vector<int>* notes, int note) {
    co_await wait;
    notes->push_back(note);
}

Task<int> FailSoon() {
    co_await NextFrame();
    throw std::runtime_error("lost");
}

struct Waiter : Component {
    std::vector<int> payload{1, 2, 3};

    // The payload is read after the wait, when the component may already be destroyed. The
    // expected sum of 6 requires its memory to stay valid until then.
    Task<int> SumLater(CancellationToken token) {
        co_await Delay(1.0f, token);
        co_return std::reduce(payload.begin(), payload.end());
    }
    Task<std::string> NameLater() {
        co_await Delay(1.0f);
        co_return Name();
    }
};

using TaskTest = EngineTest;

TEST_F(TaskTest, WaitsEndInOrderOnTheirOwnClocksAndNeverAtOnce) {
    std::vector<int> notes;
    NoteAfter(Delay(0.5f), &notes, 1);
    NoteAfter(DelayUnscaled(0.5f), &notes, 2);
    NoteAfter(WaitUntil([] { return true; }), &notes, 3);
    NoteAfter(NextFrame(), &notes, 4);
    EXPECT_TRUE(notes.empty());

    Time::SetScale(0.0f);
    // At 1/60 s a frame, 29 frames fall just short of half a second and the 30th completes the
    // unscaled wait. The scaled one has not advanced at all.
    RunFrames(29);
    EXPECT_THAT(notes, ElementsAre(3, 4));
    RunFrames();
    EXPECT_THAT(notes, ElementsAre(3, 4, 2));
    Time::SetScale(1.0f);
    RunFor(0.5);
    EXPECT_THAT(notes, ElementsAre(3, 4, 2, 1));
}

TEST_F(TaskTest, AForgottenErrorIsLoggedButACancellationOrAnAwaitedErrorIsNot) {
    CancellationSource source;
    std::vector<int> notes;
    NoteAfter(Delay(1.0f, source.Token()), &notes, 1).Forget();
    source.Cancel();
    EXPECT_THROW(Await(FailSoon()), std::runtime_error);
    RunFor(2.0);
    EXPECT_TRUE(notes.empty());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    FailSoon().Forget();
    RunFrames();
    EXPECT_THAT(log.Exceptions(), ElementsAre("[Task] lost"));
    log.Clear();
}

TEST_F(TaskTest, AWaitOutlivesItsComponentAndItsScene) {
    Scene::Register("Empty", [] { return std::vector<Scene::Step>(); });
    const std::function<void(Waiter&)> endings[] = {[](Waiter& waiter) { waiter.Object().DestroyNow(); },
                                                    [](Waiter& waiter) { waiter.Object().Destroy(); },
                                                    [](Waiter&) { Scene::Load("Empty"); }};
    for (const auto& end : endings) {
        Waiter& waiter = SceneObject::Create("waiter").AddComponent<Waiter>();
        // Without a token the first task finishes regardless, the second is cancelled with the
        // component's lifetime, and the third fails when it asks a destroyed object for its name.
        const Task<int> stubborn = waiter.SumLater({});
        const Task<int> tied = waiter.SumLater(waiter.Lifetime());
        const Task<std::string> careless = waiter.NameLater();
        RunFrames(3);
        end(waiter);

        EXPECT_EQ(Await(stubborn), 6);
        EXPECT_TRUE(tied.WasCancelled());
        EXPECT_THROW(Await(careless), MissingReferenceError);
    }
}

TEST_F(TaskTest, StoppingTheEngineEndsWaitingCoroutinesForGood) {
    const TaskSource<> never;
    std::vector<int> notes;
    NoteAfter(never.GetTask(), &notes, 1);
    NoteAfter(NextFrame(), &notes, 2);
    RestartEngine();
    never.Complete();
    RunFrames(2);
    EXPECT_TRUE(notes.empty());
}

TEST_F(TaskTest, TasksCombine) {
    EXPECT_EQ(Await(WhenAny({Delay(2.0f), Delay(1.0f)})), 1);
    EXPECT_TRUE(Await(EndsWithin(Delay(1.0f), 2.0f)));
    EXPECT_FALSE(Await(EndsWithin(Delay(3.0f), 2.0f)));

    const Task<> slow = Delay(1.0f);
    EXPECT_THROW(Await(WhenAll({WithoutResult(FailSoon()), slow})), std::runtime_error);
    // The failure comes after one frame, but WhenAll still waits the full second for the other
    // task before throwing.
    EXPECT_TRUE(slow.IsDone());

    CancellationSource source;
    source.CancelAfter(1.0f);
    const Task<> endless = Delay(5.0f);
    // True reports that the wait was cancelled. Only the waiting stops after 1 s; the 5 s task
    // underneath goes on.
    EXPECT_TRUE(Await(SuppressCancellation(WithCancellation(endless, source.Token()))));
    EXPECT_FALSE(endless.IsDone());
}

TEST_F(TaskTest, AJobRunsOnAWorkerAndEndsOnTheMainThread) {
    const Task<bool> job = RunOnWorker([] { return Engine::IsMainThread(); });
    bool endedOnMain = false;
    job.WhenDone([&] { endedOnMain = Engine::IsMainThread(); });
    EXPECT_FALSE(Await(job));
    EXPECT_TRUE(endedOnMain);
    EXPECT_THROW(Await(RunOnWorker([] { throw std::runtime_error("no"); })), std::runtime_error);
}

} // namespace
} // namespace tolvane
