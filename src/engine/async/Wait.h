#pragma once

#include "engine/async/Task.h"

/// Things to await. Waits are resumed by the frame loop in the order in which they began, after the components' OnFrame
/// unless they say otherwise, and never in the frame in which they began. A cancelled wait throws OperationCancelled.
namespace tolvane {

Task<> NextFrame(CancellationToken token = {});
Task<> DelayFrames(int frames, CancellationToken token = {});
/// After the next physics step.
Task<> NextPhysicsStep(CancellationToken token = {});
/// After this frame's OnFrameEnd hooks.
Task<> EndOfFrame(CancellationToken token = {});

/// In game time: it stands still at time scale 0.
Task<> Delay(float seconds, CancellationToken token = {});
Task<> DelayUnscaled(float seconds, CancellationToken token = {});
/// In real time: it also runs while the game is suspended.
Task<> DelayReal(float seconds, CancellationToken token = {});

/// Tests once a frame, first in the next one. An exception of the test fails the wait.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});

/// Ends when all have ended, with the first error in the order given.
Task<> WhenAll(std::vector<Task<>> tasks);
/// The index of the first to end, or its error. The others go on.
Task<int> WhenAny(std::vector<Task<>> tasks);

/// The same task without its value, for WhenAll and WhenAny.
template <class T>
Task<> WithoutResult(Task<T> task) {
    co_await task;
}

/// Stops waiting when the token is cancelled. The task itself goes on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    token.ThrowIfCancelled();
    if (!task.IsDone()) {
        co_await WhenAny({WithoutResult(task), WaitUntil([task] { return task.IsDone(); }, token)});
    }
    co_return task.Result();
}

/// True when the task ended within that much unscaled time; its error is thrown. Otherwise the task goes on.
template <class T>
Task<bool> EndsWithin(Task<T> task, float seconds, CancellationToken token = {}) {
    CancellationSource timer(token);
    const int first = co_await WhenAny({WithoutResult(task), DelayUnscaled(seconds, timer.Token())});
    timer.Cancel();
    co_return first == 0;
}

/// True when the task was cancelled, instead of throwing.
Task<bool> SuppressCancellation(Task<> task);

namespace detail {

enum class WaitPoint { PhysicsStep, Frame, FrameEnd };
void ResumeWaits(WaitPoint point);
void DropWaits();

} // namespace detail
} // namespace tolvane
