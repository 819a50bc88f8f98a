/*
 * Checks the countdown timers, which are registered in a shared list and served in passes about a
 * second apart. Watched builds a timer whose callbacks write to story, so a test compares one list
 * of strings to see both what was called and in which order. Time moves only as the tests run
 * frames. The later tests cover callbacks that throw, that destroy their owner or that unload the
 * scene.
 */
#include "foundation/timers/Timer.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using testing::ElementsAre;
using TolvaneHelpers::Timer;
using TolvaneHelpers::Time::RegisterTimer;
using TolvaneHelpers::Time::UnregisterTimer;

class TimerTest : public EngineTest {
protected:
    // An eighth of a second is exact in binary, so eight frames add up to one second without
    // rounding errors.
    TimerTest() { frameSeconds = 0.125; }

    std::shared_ptr<Timer> Watched(double seconds) {
        const auto timer = std::make_shared<Timer>(seconds);
        timer->OnStarted.Add([this] { story.push_back("start"); });
        timer->OnUpdated.Add([this](double left) { story.push_back(fmt::format("{:.1f}", left)); });
        timer->OnCompleted.Add([this] { story.push_back("done"); });
        return timer;
    }

    std::vector<std::string> story;
};

TEST_F(TimerTest, CountsDownOnceASecondAndLetsGo) {
    // With no time to count, the timer completes inside the call, without a start or an update.
    RegisterTimer(Watched(0.0));
    EXPECT_THAT(story, ElementsAre("done"));

    const auto timer = Watched(2.5);
    RegisterTimer(timer);
    RunFor(3.25);
    // The last update reports -0.5, as 2.5 is used up in steps of one second, but the remaining
    // time reads as zero.
    EXPECT_EQ(timer->GetRemainingTime(), 0.0);
    // Only the test's own pointer is left, so the list has released the timer.
    EXPECT_EQ(timer.use_count(), 1);

    RegisterTimer(Watched(2.0));
    RunFor(5.0);
    EXPECT_THAT(story, ElementsAre("done", "start", "1.5", "0.5", "-0.5", "done", "start", "1.0", "0.0", "done"));
}

TEST_F(TimerTest, IsSilentDuringAPauseButSubtractsIt) {
    RegisterTimer(Watched(50.0));
    RunFor(1.0);
    Time::SetScale(0.0f);
    RunFor(30.0);
    Time::SetScale(1.0f);
    RunFor(1.0);
    // Nothing is reported during the pause, but the next update subtracts it in one go: 49 - 30 -
    // 1 = 18.
    EXPECT_THAT(story, ElementsAre("start", "49.0", "18.0"));
}

TEST_F(TimerTest, JoinsAndLeavesAtAPass) {
    const auto early = Watched(9.0);
    UnregisterTimer(early);
    RegisterTimer(early);
    RunFor(0.5);
    RegisterTimer(Watched(5.0));
    // Leaving takes effect at the next pass, so this timer still reports 8.0 there. The newcomer
    // starts at that same pass and reports 4.0 one pass later.
    UnregisterTimer(early);
    RunFor(1.5);
    EXPECT_THAT(story, ElementsAre("start", "8.0", "start", "4.0"));
}

TEST_F(TimerTest, AThrowingCallbackStopsNoTimer) {
    const auto faulty = Watched(2.0);
    faulty->OnStarted.Add([] { throw std::runtime_error("bad listener"); });
    faulty->OnUpdated.Add([](double) { throw std::runtime_error("bad listener"); });
    RegisterTimer(faulty);
    RegisterTimer(Watched(2.0));
    RunFor(4.0);
    EXPECT_EQ(std::ranges::count(story, "done"), 2);
    // One throw from the start and two from the updates at 1.0 and 0.0. Both timers still
    // complete.
    EXPECT_EQ(log.Count("bad listener"), 3);
    log.Clear();
}

TEST_F(TimerTest, ACallbackMayDestroyItsOwnerOrUnloadItsScene) {
    struct Clock : Component {
        std::vector<double> shown;
    };
    Scene::Register("Next", [] { return std::vector<Scene::Step>(); });
    const std::function<void(Clock&)> endings[] = {[](Clock& clock) { clock.Object().DestroyNow(); },
                                                   [](Clock&) { Scene::Load("Next"); }};
    for (const auto& end : endings) {
        story.clear();
        Clock& clock = SceneObject::Create("Clock").AddComponent<Clock>();
        auto timer = Watched(3.0);
        timer->OnUpdated.Add(&clock, [&](double) { end(clock); });
        // The clock is given as owner of both callbacks. The first one ends it, so this one must
        // be skipped, or it would write to a destroyed component.
        timer->OnUpdated.Add(&clock, [&](double left) { clock.shown.push_back(left); });
        const std::weak_ptr<Timer> weak = timer;
        // Moved, so that the test keeps no share and the weak pointer shows whether the list has
        // let go. A timer whose listener has died is dropped without completing.
        RegisterTimer(std::move(timer));
        RunFor(5.0);
        EXPECT_THAT(story, ElementsAre("start", "2.0"));
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(TimerTest, AListenerThatLeftBeforeItDiedDoesNotSilenceTheTimer) {
    SceneObject& listener = SceneObject::Create("Listener");
    const auto timer = Watched(2.0);
    timer->OnCompleted.Add(&listener, [] {});
    RegisterTimer(timer);
    // Removed before its object dies, the listener no longer ties the timer to that object, and
    // the countdown runs to its end.
    timer->OnCompleted.Remove(&listener);
    listener.DestroyNow();
    RunFor(2.0);
    EXPECT_EQ(story.back(), "done");
}

} // namespace
} // namespace tolvane
