/*
 * Runs an engine frame by frame and checks hook order, destruction, copying, reparenting, scene
 * loading, time, events and resources. Probe components append "name hook" strings to one shared
 * call log, which tests compare with the exact sequence they expect. TakeCalls empties the log as
 * it reads it, so a comparison covers only what was recorded since the previous call; a bare
 * TakeCalls discards the entries left by setup.
 */
#include "engine/scene/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transient.h"
#include "engine/scene/Resources.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

GameStatic<std::vector<std::string>> calls;

std::vector<std::string> TakeCalls() {
    return std::exchange(*calls, {});
}

struct Probe : Component {
    int order = 0;
    Ref<Probe> peer;
    std::function<void(Probe&)> onFrame;
    // The copy test fills this with one element and expects the copy's list to be empty.
    Transient<std::vector<int>> scratch;

    void Note(std::string_view hook) const { calls->push_back(fmt::format("{} {}", Name(), hook)); }

    int ExecutionOrder() const override { return order; }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnFrame() override {
        // Recorded before the callback runs, so a callback that throws or destroys its own object
        // still leaves its "frame" entry.
        Note("frame");
        if (onFrame) {
            onFrame(*this);
        }
    }
};

Probe& MakeProbe(std::string name, bool active = true) {
    return SceneObject::Create(std::move(name), active).AddComponent<Probe>();
}

using SceneTest = EngineTest;

TEST_F(SceneTest, AComponentLivesFromItsObjectsFirstActivationToTheEndOfItsLastFrame) {
    // Held as a Ref, not a plain reference, because the test goes on using it after the object is
    // destroyed.
    const Ref<Probe> probe = MakeProbe("a", false);
    RunFrames();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    probe->Object().SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("a create", "a enable"));
    // Toggled before the first active frame: both hooks run at once, while "start" still waits for
    // the frame and comes once.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a disable", "a enable", "a start", "a frame"));

    // The Ref serves as a map key, so its ordering must not change when its target dies; the
    // lookup at the end still has to find 7.
    const std::map<Ref<Probe>, int> byProbe{{probe, 7}};
    probe->Object().Destroy();
    // Destroy() is deferred: the Ref stays valid and the object gets one more "frame" before its
    // disable and destroy hooks.
    EXPECT_TRUE(probe);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "a disable", "a destroy"));
    EXPECT_THROW(probe->Name(), MissingReferenceError);
    EXPECT_EQ(byProbe.at(probe), 7);
}

TEST_F(SceneTest, AFrameGoesOnPastHooksThatThrowOrDestroy) {
    Probe& first = MakeProbe("a");
    first.peer = MakeProbe("b");
    MakeProbe("c");
    RunFrames();
    // Runs during a's frame, before b has had its turn, so b is destroyed without a "frame" entry.
    // The throw must not stop c, which records both frames.
    first.onFrame = [](Probe& self) {
        self.peer->Object().DestroyNow();
        self.Object().DestroyNow();
        throw std::runtime_error("broken");
    };
    TakeCalls();
    RunFrames(2);
    EXPECT_THAT(TakeCalls(),
                ElementsAre("a frame", "b disable", "b destroy", "a disable", "a destroy", "c frame", "c frame"));
    EXPECT_THAT(log.Exceptions(), ElementsAre("[Probe] broken"));
    log.Clear();
}

TEST_F(SceneTest, ACopyHasItsInnerReferencesRemappedAndItsOuterOnesKept) {
    Probe& outside = MakeProbe("outside");
    const auto original = ObjectTemplate::Create("root", [&](SceneObject& root) {
        Probe& top = root.AddComponent<Probe>();
        top.peer = root.AddChild("child", {1, 0, 0}).AddComponent<Probe>();
        // Points out of the template, so the copy must still refer to the same object, whereas
        // top.peer must be remapped to the copy's own child.
        top.peer->peer = outside;
        top.order = 3;
        top.scratch.push_back(1);
    });
    TakeCalls();

    const Probe& copy = original->Instantiate<Probe>({.pose = Pose::Facing({0, 5, 0}, 90)});
    // The child's hooks come first although the root's Probe was added first.
    EXPECT_THAT(TakeCalls(), ElementsAre("child create", "child enable", "root create", "root enable"));
    EXPECT_EQ(copy.peer->Object().Parent(), &copy.Object());
    EXPECT_EQ(copy.peer->peer, &outside);
    EXPECT_THAT(copy.scratch, IsEmpty());
    // A facing of 90 turns the child's local offset (1, 0, 0) into (0, 0, -1); added to the root's
    // (0, 5, 0), that gives (0, 5, -1).
    EXPECT_LT(glm::distance(copy.peer->GetTransform().Position(), Vec3(0, 5, -1)), 1e-5f);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndRefusesALoop) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPose(Pose::Facing({1, 2, 3}, 90));
    parent.GetTransform().SetLocalScale(Vec3(2));
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetPosition({5, 5, 5});

    child.SetParent(&parent);
    EXPECT_LT(glm::distance(child.GetTransform().Position(), Vec3(5)), 1e-5f);
    EXPECT_EQ(child.GetTransform().Scale(), math::One);
    // Only y changes, from 2 to 3, so the child goes from 5 to 6: the parent's scale of 2 does not
    // enlarge the move.
    parent.GetTransform().SetPosition({1, 3, 3});
    EXPECT_NEAR(child.GetTransform().Position().y, 6.0f, 1e-5f);
    EXPECT_THROW(parent.SetParent(&child), std::logic_error);
}

TEST_F(SceneTest, ALoadBuildsBesideTheOldSceneAndThenReplacesAllButWhatIsKept) {
    const Ref<Probe> old = MakeProbe("old");
    const Ref<SceneObject> kept = SceneObject::Create("kept");
    kept->KeepAcrossScenes();
    // Disabled beforehand, so unloading records only "old destroy", with no disable entry.
    old->SetEnabled(false);
    Scene::Register("Next", [] {
        // "late" is built first, but order -1 sorts before the default 0, so "early" gets its
        // hooks first. This works only if hooks wait until the steps have run, since the order is
        // set after the component is added.
        return std::vector<Scene::Step>{[] { MakeProbe("late"); }, [] { MakeProbe("early").order = -1; }};
    });
    TakeCalls();

    std::vector<float> progress;
    Await(Scene::LoadAsync("Next", [&](float value) { progress.push_back(value); }));
    EXPECT_THAT(TakeCalls(), ElementsAre("old destroy", "early create", "early enable", "late create", "late enable",
                                         "early start", "late start"));
    EXPECT_TRUE(std::ranges::is_sorted(progress) && progress.size() > 2 && progress.back() == 1.0f);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Scene::CurrentName(), "Next");
}

TEST_F(SceneTest, AFailedLoadLeavesTheOldSceneRunning) {
    const Ref<Probe> old = MakeProbe("old");
    Ref<Probe> halfBuilt;
    Scene::Register("Broken", [&] {
        // The first step succeeds and the second throws, so the object already built must be
        // destroyed while the old scene stays.
        return std::vector<Scene::Step>{[&] { halfBuilt = MakeProbe("new"); }, [] { throw std::runtime_error("no"); }};
    });
    EXPECT_THROW(Await(Scene::LoadAsync("Broken")), std::runtime_error);
    EXPECT_THROW(Scene::Load("Unknown"), std::runtime_error);
    EXPECT_TRUE(old);
    EXPECT_FALSE(halfBuilt);
}

TEST_F(SceneTest, PhysicsStepsFollowGameTimeAtAnyFrameRate) {
    struct Stepper : Component {
        int steps = 0;
        // Counts a step only when the delta seen inside the hook is exactly the fixed step, so a
        // wrong delta shows up as a missing step.
        void OnPhysicsStep() override { steps += Time::Delta() == Time::PhysicsStep ? 1 : 0; }
    };
    Stepper& stepper = SceneObject::Create("stepper").AddComponent<Stepper>();
    // One real second at scale 1 must give 50 steps whether frames are longer than a step (30 per
    // second) or shorter (144); scale 0.5 gives 25 and scale 0 none.
    for (const auto& [rate, scale, steps] :
         {std::tuple{30, 1.0f, 50}, {144, 1.0f, 50}, {60, 0.5f, 25}, {60, 0.0f, 0}}) {
        frameSeconds = 1.0 / rate;
        Time::SetScale(scale);
        RunFor(1.0);
        EXPECT_EQ(std::exchange(stepper.steps, 0), steps) << rate;
    }
}

TEST_F(SceneTest, OnlyRealTimePassesWhileSuspended) {
    MakeProbe("a");
    RunFrames();
    TakeCalls();
    const float before = Time::UnscaledNow();
    engine->SetSuspended(Engine::Suspension::Covered, true);
    // The two reasons overlap. Lifting one leaves the engine suspended, so only one pause and one
    // resume are recorded.
    engine->SetSuspended(Engine::Suspension::Minimised, true);
    RunFor(1.0);
    engine->SetSuspended(Engine::Suspension::Covered, false);
    RunFor(1.0);
    EXPECT_EQ(Time::UnscaledNow(), before);
    EXPECT_GT(Time::Real(), 2.0);

    engine->SetSuspended(Engine::Suspension::Minimised, false);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a pause", "a resume", "a frame"));
}

TEST_F(SceneTest, AnEventSurvivesWhatItsListenersDoToIt) {
    // Held by pointer so that a listener can destroy the event while Invoke is still running.
    auto event = std::make_unique<Event<int>>();
    Probe& doomed = MakeProbe("doomed");
    std::vector<int> heard;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked, after it has been assigned.
    ListenerId second{};
    event->Add([&](int value) {
        heard.push_back(value);
        event->Remove(second);
        event->Add([&](int) { heard.push_back(-1); });
        doomed.Object().DestroyNow();
    });
    second = event->Add([&](int) { heard.push_back(-2); });
    event->Add(&doomed, [&](int) { heard.push_back(-3); });
    event->Add([&](int) { event.reset(); });
    event->Add([&](int value) { heard.push_back(value + 1); });

    // The first listener records 5, removes the second, adds one that must wait for a later
    // Invoke, and destroys the third's owner. The fourth destroys the event, yet the fifth still
    // runs and records 6.
    event->Invoke(5);
    EXPECT_THAT(heard, ElementsAre(5, 6));

    // A listener that unloads the scene silences the listeners that the scene owned.
    Event<> changed;
    Scene::Register("Next", [] { return std::vector<Scene::Step>(); });
    Probe& owner = MakeProbe("owner");
    changed.Add(&owner, [] { Scene::Load("Next"); });
    // Must stay silent once the load has destroyed its owner, because it reads through a reference
    // to that object. The ownerless listener below is heard on both calls, giving 7 twice.
    changed.Add(&owner, [&] { heard.push_back(owner.order); });
    changed.Add([&] { heard.push_back(7); });
    changed.Invoke();
    changed.Invoke();
    EXPECT_THAT(heard, ElementsAre(5, 6, 7, 7));
}

TEST_F(SceneTest, ResourcesAreSharedUntilNobodyHoldsThem) {
    int made = 0;
    Resources::Register<int>("Numbers/One", [&] { return std::make_shared<int>(++made); });
    // Registered as int, so asking for the same path as float yields nothing.
    EXPECT_FALSE(Resources::Load<float>("Numbers/One"));

    auto held = Await(Resources::LoadAsync<int>("Numbers/One"));
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::Load<int>("Numbers/One"), held);
    held.reset();
    Resources::UnloadUnused();
    // With the last holder gone the value was dropped, so this load runs the factory again and the
    // counter reaches 2.
    EXPECT_EQ(*Resources::Load<int>("Numbers/One"), 2);

    RestartEngine();
    // The registration does not outlive a restart, so the path now yields nothing.
    EXPECT_FALSE(Resources::Load<int>("Numbers/One"));
}

} // namespace
} // namespace tolvane
