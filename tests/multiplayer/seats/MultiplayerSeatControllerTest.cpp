/*
 * Exercises the seat controller's static entry points with no room open: the hooks that may hold
 * back an enter or exit, and the wait for an arbiter's answer. An Event carrying a car id and a
 * verdict stands in for the referee, and RunFor moves the clock, so every outcome of the wait is
 * reached without a network.
 */
#include "multiplayer/seats/MultiplayerSeatController.h"

#include "support/EngineTest.h"
#include "vehicles/onfoot/OnFootModeController.h"

namespace tolvane {
namespace {

using MultiplayerSeatControllerTest = EngineTest;

TEST_F(MultiplayerSeatControllerTest, OutsideASessionTheOnFootModeGoesOnAlone) {
    SceneObject& object = SceneObject::Create("OnFoot");
    OnFootModeController& onFoot = object.AddComponent<OnFootModeController>();
    EXPECT_EQ(MultiplayerSeatController::Instance(), nullptr);
    EXPECT_FALSE(MultiplayerSeatController::InterceptEnter(onFoot));
    EXPECT_FALSE(MultiplayerSeatController::InterceptExit(onFoot));
}

TEST_F(MultiplayerSeatControllerTest, AnArbiterAnswerCountsOnlyForItsOwnCarAndOnlyWithinTheTime) {
    Event<ObjectId, bool> answers;
    int sent = 0;
    const auto send = [&sent] { ++sent; };

    Task<bool> waiting = MultiplayerSeatController::AwaitArbiterAsync(answers, send, 7, 3.0f);
    // Already sent when the call returns, with no frame run in between.
    EXPECT_EQ(sent, 1);
    answers.Invoke(8, true); // another car's answer completes nothing
    RunFor(1.0);
    EXPECT_FALSE(waiting.IsDone());
    answers.Invoke(7, true);
    answers.Invoke(7, false); // only the first answer counts
    EXPECT_TRUE(Await(waiting));
    EXPECT_FALSE(answers.HasListeners()) << "the listener is gone";

    Task<bool> refused = MultiplayerSeatController::AwaitArbiterAsync(answers, send, 7, 3.0f);
    answers.Invoke(7, false);
    EXPECT_FALSE(Await(refused));

    Task<bool> silent = MultiplayerSeatController::AwaitArbiterAsync(answers, send, 7, 3.0f);
    // 2.9 s stays inside the 3 s limit and 0.2 s more makes 3.1 s; silence then counts as a
    // refusal.
    RunFor(2.9);
    EXPECT_FALSE(silent.IsDone());
    RunFor(0.2);
    ASSERT_TRUE(silent.IsDone());
    EXPECT_FALSE(silent.Result());
    EXPECT_FALSE(answers.HasListeners());
}

} // namespace
} // namespace tolvane
