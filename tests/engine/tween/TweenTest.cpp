/*
 * Plays tweens and sequences frame by frame on a simulated clock and checks the exact values and
 * callbacks they leave behind. The fixture's MoveTo writes into value and Note appends to notes,
 * so a case reads progress from the one and callback order from the other. A tween runs from the
 * moment it is made, even when its handle is dropped, and moves only when a case runs frames. The
 * later cases cover how tweens end: by kill, destroyed target, exception, cancelled wait or
 * replay.
 */
#include "engine/canvas/FadeGroup.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/AnimationSequence.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

class TweenTest : public EngineTest {
protected:
    // An eighth of a second is exact in binary, so frame times add up without error and many
    // results can be compared with EXPECT_EQ.
    TweenTest() { frameSeconds = 0.125; }

    // Linear easing keeps the expected numbers simple: a quarter of the duration gives a quarter
    // of the way. The setter captures this, so the tween must not outlive the fixture.
    Tween MoveTo(float to, float duration) {
        return Tween::To([this] { return value; }, [this](float now) { value = now; }, to, duration)
            .Eased(Ease::Linear);
    }
    // Only the pointer is captured, so word must stay valid until the callback runs; string
    // literals do.
    std::function<void()> Note(const char* word) {
        return [this, word] { notes += word; };
    }

    float value = 0.0f;
    std::string notes;
};

TEST(Easing, FollowsTheStandardCurves) {
    // OutBack is sampled at 0.58 because it overshoots there: the share is 1.1, beyond the end
    // value, before it settles back to 1.
    const std::tuple<Ease, float, float> cases[] = {{Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
                                                    {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.25f, 0.0625f},
                                                    {Ease::OutBack, 0.58f, 1.100f}, {Ease::InOutSine, 0.75f, 0.8536f}};
    for (const auto& [ease, t, share] : cases) {
        EXPECT_NEAR(Eased(ease, t), share, 1e-3f) << static_cast<int>(ease);
    }
}

TEST_F(TweenTest, WaitsItsDelayEasesOutAndEndsExactlyOnItsValue) {
    Transform& transform = SceneObject::Create("Icon").GetTransform();
    const Tween tween =
        tweens::Scale(transform, 0.1f, 1.0f).Delayed(0.25f).WhenCompleted(Note("done ")).WhenKilled(Note("killed"));
    RunFrames();
    // Changing the scale during the delay shows that the start value is read when the delay is
    // over. After six frames 0.5 s of the 1 s have played, and ease-out has covered 0.75: 4.1 -
    // 4.0 * 0.75 = 1.1.
    transform.SetLocalScale(Vec3(4.1f));
    RunFrames(5);
    EXPECT_NEAR(transform.LocalScale().y, 1.1f, 1e-5f);
    RunFrames(4);
    EXPECT_EQ(transform.LocalScale(), Vec3(0.1f));
    EXPECT_FALSE(tween.IsActive());
    // The kill callback already ran after the completion callback, so killing a finished tween
    // must not add a second "killed".
    tween.Kill();
    EXPECT_EQ(notes, "done killed");
}

TEST_F(TweenTest, OnlyUnscaledTweensPlayDuringAPause) {
    Time::SetScale(0.0f);
    int count = 0;
    MoveTo(1.0f, 0.5f);
    // The largest int has no exact float, the nearest being 2147483648, which no longer fits an
    // int. The last step must therefore deliver the end value itself and not an interpolated one.
    Tween::Between(0, std::numeric_limits<int>::max(), 0.5f, [&](int now) { count = now; }).Unscaled();
    RunFor(1.0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(count, std::numeric_limits<int>::max());
}

TEST_F(TweenTest, LoopsBackAndForthAndCountsLoopsThatALongFrameSkips) {
    const Tween pulse = MoveTo(4.0f, 0.5f).Forever();
    int loops = 0;
    // Twelve loops of 0.05 s take 0.6 s and fit into five frames of 0.125 s, so single frames span
    // several loops and each must still be counted. The missing setter is accepted.
    Tween::Progress(0.05f, nullptr).Repeated(12).WhenLooped([&] { ++loops; });
    RunFrames(5);
    // At 0.625 s the pulse is 0.125 s into its way back, a quarter of 4.0 below the top. At 1.125
    // s it is as far into its next way up, which gives 1.0.
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(loops, 12);
    RunFrames(4);
    EXPECT_EQ(value, 1.0f);
    // Complete also ends a tween that would loop forever.
    pulse.Complete();
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, APunchSwingsPastItsRestByItsElasticityAndReturnsExactly) {
    // Small steps, 120 over the 0.3 s, sample the swing densely enough to catch both peaks within
    // 0.001.
    frameSeconds = 0.0025;
    Transform& transform = SceneObject::Create("Coin").GetTransform();
    const Tween punch = tweens::PunchScale(transform, 0.2f, 0.3f, 1, 0.6f);
    float least = 1.0f;
    float most = 1.0f;
    while (punch.IsActive()) {
        RunFrames();
        least = std::min(least, transform.LocalScale().x);
        most = std::max(most, transform.LocalScale().x);
    }
    EXPECT_NEAR(most, 1.2f, 1e-3f);
    EXPECT_NEAR(least, 0.94f, 1e-3f);
    EXPECT_EQ(transform.LocalScale(), math::One);
}

TEST_F(TweenTest, ASequenceChainsJoinsAndPauses) {
    float other = 0.0f;
    TweenSequence()
        .Then(MoveTo(2.0f, 0.25f))
        .Together(Tween::Between(0.0f, 1.0f, 0.5f, [&](float now) { other = now; }))
        .Pause(0.25f)
        .Call(Note("call "))
        .Then(MoveTo(10.0f, 0.5f))
        .WhenCompleted(Note("done"));
    RunFrames(2);
    EXPECT_EQ(value, 2.0f);
    // Half of its 0.5 s has passed, yet the value is 0.75: a tween with no easing set uses the
    // ease-out curve.
    EXPECT_EQ(other, 0.75f);
    // The pause begins after the longer of the joined tweens, at 0.5 s, and lasts until 0.75 s, so
    // at 0.625 s the call is still due. At 1.0 s the second move is halfway from 2 to 10.
    RunFrames(3);
    EXPECT_EQ(notes, "");
    RunFrames(3);
    EXPECT_EQ(value, 6.0f);
    RunFrames(2);
    EXPECT_EQ(notes, "call done");
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsPartsInEitherDirection) {
    // Each part lasts two frames. With Restart the fourth frame falls on the loop boundary and
    // already shows the start, 0 instead of 6; only the last loop rests on 6. BackAndForth plays
    // the second loop in reverse and so finishes at 0.
    const std::pair<TweenLoop, std::vector<float>> cases[] = {{TweenLoop::Restart, {1, 2, 4, 0, 1, 2, 4, 6}},
                                                              {TweenLoop::BackAndForth, {1, 2, 4, 6, 4, 2, 1, 0}}};
    for (const auto& [loop, expected] : cases) {
        value = 0.0f;
        TweenSequence().Then(MoveTo(2.0f, 0.25f)).Then(MoveTo(6.0f, 0.25f)).Repeated(2, loop);
        std::vector<float> seen;
        while (Tween::ActiveCount() > 0) {
            RunFrames();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(TweenTest, TheKillCallbackRestoresBeforeTheNextTweenAndWhenTheObjectIsSwitchedOff) {
    SceneObject& panel = SceneObject::Create("Panel");
    Transform& transform = panel.GetTransform();
    const auto slideIn = [&] {
        // Killing first runs the earlier slide's callback, which puts the panel back. Read without
        // that, rest would be a point in mid-slide and the panel would drift with each call.
        Tween::KillAllOn(transform);
        const Vec3 rest = transform.LocalPosition();
        transform.SetLocalPosition(rest + Vec3(80.0f));
        tweens::LocalPosition(transform, rest, 1.0f).WhileActive(panel).WhenKilled([&transform, rest] {
            transform.SetLocalPosition(rest);
        });
    };
    slideIn();
    RunFrames();
    slideIn();
    RunFrames();
    panel.SetActive(false);
    RunFrames();
    EXPECT_EQ(transform.LocalPosition(), math::Zero);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AnObjectIsAnimatingWhileATweenThatEndsPlaysOnItOrForIt) {
    SceneObject& button = SceneObject::Create("Button");
    SceneObject& icon = button.AddChild("Icon");
    tweens::Scale(icon.GetTransform(), 2.0f, 9.0f);             // on another object
    tweens::Scale(button.GetTransform(), 1.2f, 0.5f).Forever(); // a pulse never ends
    EXPECT_FALSE(Tween::IsAnyEndingOn(button));

    const Tween entrance = tweens::Scale(button.GetTransform(), 2.0f, 0.25f).Delayed(0.25f);
    // An owner given through WhileActive counts like a target, which keeps the button animating
    // after the entrance ends at 0.5 s.
    const Tween owned = MoveTo(1.0f, 1.0f).WhileActive(button); // animates no object, but lives with the button
    EXPECT_TRUE(Tween::IsAnyEndingOn(button));
    RunFor(0.5);
    ASSERT_FALSE(entrance.IsActive());
    EXPECT_TRUE(Tween::IsAnyEndingOn(button));
    RunFor(0.5);
    ASSERT_FALSE(owned.IsActive());
    EXPECT_FALSE(Tween::IsAnyEndingOn(button));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilentlyButWakesTheirWaiters) {
    SceneObject& object = SceneObject::Create("Doomed");
    const Task<> alone = tweens::Scale(object.GetTransform(), 2.0f, 9.0f).WhenKilled(Note("killed")).Wait();
    const Task<> inSequence = TweenSequence().Then(tweens::Position(object.GetTransform(), math::Up, 9.0f)).Wait();
    // The target is gone, so the kill callback must not run, but tasks awaiting the tween or its
    // sequence still finish as succeeded and don't hang.
    object.Destroy();
    RunFrames(2);
    EXPECT_TRUE(alone.Succeeded() && inSequence.Succeeded());
    EXPECT_EQ(notes, "");
}

TEST_F(TweenTest, ASequenceStopsWhereOneOfItsOwnCallsDestroysItsOwner) {
    SceneObject& object = SceneObject::Create("Doomed");
    TweenSequence()
        .Call([&] { object.DestroyNow(); })
        .Call(Note("too late"))
        .OwnedBy(object)
        .WhenCompleted(Note("done"));
    RunFrames();
    EXPECT_EQ(notes, "");
}

TEST_F(TweenTest, CallbacksMayKillStartAndThrow) {
    TweenSequence sequence;
    sequence
        .Call([&] {
            // The sequence is killed from inside its own call: the following call is dropped, the
            // kill callback runs, and the tween started here plays on independently.
            sequence.Kill();
            MoveTo(1.0f, 0.125f);
        })
        .Call(Note("unreached"))
        .WhenKilled(Note("killed "));
    // A throwing setter ends its tween after one logged error and still runs the kill callback.
    Tween::Progress(9.0f, [](float) { throw std::runtime_error("bad setter"); }).WhenKilled(Note("ended"));
    RunFrames(3);
    EXPECT_EQ(notes, "killed ended");
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(log.Count("bad setter"), 1);
    log.Clear();
}

TEST_F(TweenTest, ACancelledWaitTreatsItsTweenAsAsked) {
    for (const TweenCancel onCancel : {TweenCancel::Kill, TweenCancel::Complete, TweenCancel::KillAndThrow}) {
        value = 0.0f;
        CancellationSource source;
        const Task<> wait = MoveTo(8.0f, 1.0f).Wait(source.Token(), onCancel);
        RunFrames(2);
        source.Cancel();
        RunFrames(2);
        // Two frames are a quarter of the way to 8, so a kill leaves 2. Complete jumps to the end,
        // and only KillAndThrow marks the waiting task as cancelled.
        EXPECT_EQ(value, onCancel == TweenCancel::Complete ? 8.0f : 2.0f);
        EXPECT_TRUE(onCancel == TweenCancel::KillAndThrow ? wait.WasCancelled() : wait.Succeeded());
    }
}

TEST_F(TweenTest, ACopiedAnimationSequenceAnimatesTheCopy) {
    using Step = AnimationSequence::Step;
    SceneObject& original = SceneObject::Create("Card");
    FadeGroup& group = original.AddComponent<FadeGroup>();
    original.AddComponent<AnimationSequence>().steps = {Step::Fade(group, 0.0f, 0.8f, 0.25f),
                                                        Step::Fade(group, 0.8f, 0.4f, 0.25f).At(0.5f)};
    AnimationSequence& copy = *Instantiate(original).GetComponent<AnimationSequence>();
    const float& alpha = copy.Object().GetComponent<FadeGroup>()->alpha;

    copy.Play(Note("stale "));
    // Playing again replaces the run in progress, whose callback is dropped. The first step's
    // start value, 0, is applied at once, before a frame has run.
    copy.Play(Note("finished"));
    EXPECT_EQ(alpha, 0.0f);
    RunFrames(3);
    EXPECT_EQ(alpha, 0.8f);
    RunFrames(3);
    EXPECT_EQ(alpha, 0.4f);
    EXPECT_EQ(notes, "finished");
    // The steps were authored against the original's group; the copy's steps must point to its own
    // group and leave this one untouched.
    EXPECT_EQ(group.alpha, 1.0f);
}

} // namespace
} // namespace tolvane
