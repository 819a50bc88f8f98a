/*
 * Turns waiting into queue entries that are polled. Begin files a condition, a token and a
 * TaskSource under one of three points of the frame. detail::ResumeWaits, called with such a
 * point, tests its entries and ends those that are over, which resumes their coroutines inside
 * that call. Delays and conditions all reduce to WaitUntil on the Frame queue, while WhenAll and
 * WhenAny only combine tasks that already run. The queues are globals without a lock, so all of
 * this belongs to one thread.
 */
#include "engine/async/Wait.h"

#include "engine/core/Time.h"

#include <array>

namespace tolvane {
namespace {

using detail::WaitPoint;

struct Wait {
    // When empty, the wait is over as soon as `firstFrame` is reached.
    std::function<bool()> isOver;
    CancellationToken token;
    std::int64_t firstFrame = 0;
    TaskSource<> source;
};

struct WaitQueue {
    std::vector<Wait> waiting;
    std::vector<Wait> arrivals; // apart, because resuming one wait begins others
};

std::array<WaitQueue, 3> queues;

Task<> Begin(WaitPoint point, std::function<bool()> isOver, CancellationToken token) {
    // A Frame wait begun in frame 10 gets 11, so a poll later in frame 10 leaves it alone. The
    // other two points may still end in the current frame.
    const std::int64_t firstFrame = Time::FrameCount() + (point == WaitPoint::Frame ? 1 : 0);
    Wait wait{std::move(isOver), std::move(token), firstFrame};
    const Task<> task = wait.source.GetTask();
    // The task is then done before it is returned, so awaiting it throws at once without
    // suspending.
    if (wait.token.IsCancelled()) {
        wait.source.Cancel();
    } else {
        queues[static_cast<std::size_t>(point)].arrivals.push_back(std::move(wait));
    }
    return task;
}

template <double (*Clock)()>
Task<> DelayOn(float seconds, CancellationToken token) {
    // Frame times don't add up exactly, and a delay of whole frames shouldn't take one more.
    constexpr double Rounding = 1e-5;
    // A delay of 0.5 begun at 2.0 ends at 2.49999, so a clock that has summed to 2.4999999 is
    // enough. The negated comparison lets a NaN delay end at the first test instead of never.
    return WaitUntil([end = Clock() + seconds - Rounding] { return !(Clock() < end); }, std::move(token));
}

void Poll(const Wait& wait) {
    // Tested before the frame and the condition, so a cancelled wait ends at the next poll and its
    // condition isn't called again.
    if (wait.token.IsCancelled()) {
        wait.source.Cancel();
        return;
    }
    try {
        if (Time::FrameCount() >= wait.firstFrame && (!wait.isOver || wait.isOver())) {
            wait.source.Complete();
        }
    } catch (...) {
        wait.source.Fail(std::current_exception());
    }
}

// Passes the end of one task on to the source of WhenAny. An error that comes after the first
// ending makes Fail return false and is thrown again into this coroutine's own task, which nobody
// awaits, so it is logged and not lost.
Task<> Report(Task<> task, int index, TaskSource<int> first) {
    try {
        co_await task;
        first.Complete(index);
    } catch (...) {
        if (!first.Fail(std::current_exception())) {
            throw;
        }
    }
}

} // namespace

Task<> NextFrame(CancellationToken token) {
    return Begin(WaitPoint::Frame, nullptr, std::move(token));
}

Task<> DelayFrames(int frames, CancellationToken token) {
    // Begun in frame 10, 3 frames end in frame 13. Both 0 and 1 end in frame 11, because a Frame
    // wait can't end sooner.
    return WaitUntil([end = Time::FrameCount() + frames] { return Time::FrameCount() >= end; }, std::move(token));
}

Task<> NextPhysicsStep(CancellationToken token) {
    return Begin(WaitPoint::PhysicsStep, nullptr, std::move(token));
}

Task<> EndOfFrame(CancellationToken token) {
    return Begin(WaitPoint::FrameEnd, nullptr, std::move(token));
}

Task<> Delay(float seconds, CancellationToken token) {
    return DelayOn<Time::PreciseNow>(seconds, std::move(token));
}

Task<> DelayUnscaled(float seconds, CancellationToken token) {
    return DelayOn<Time::PreciseUnscaledNow>(seconds, std::move(token));
}

Task<> DelayReal(float seconds, CancellationToken token) {
    return DelayOn<Time::Real>(seconds, std::move(token));
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return Begin(WaitPoint::Frame, std::move(condition), std::move(token));
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

// Awaiting one after the other loses no time, since the tasks run already. An error is held back
// until the loop is through, and the order of the list decides: if task 2 fails before task 0
// does, the error of task 0 is still the one thrown.
Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstError;
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            firstError = firstError ? firstError : std::current_exception();
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

// Not a coroutine itself: it starts one Report for each task. Of tasks that are already done, the
// lowest index wins. An empty list gives a task that never ends.
Task<int> WhenAny(std::vector<Task<>> tasks) {
    const TaskSource<int> first;
    for (int i = 0; i < std::ssize(tasks); ++i) {
        Report(tasks[static_cast<std::size_t>(i)], i, first).Forget();
    }
    return first.GetTask();
}

Task<bool> SuppressCancellation(Task<> task) {
    try {
        co_await task;
    } catch (const OperationCancelled&) {
        co_return true;
    }
    co_return false;
}

void detail::ResumeWaits(WaitPoint point) {
    WaitQueue& queue = queues[static_cast<std::size_t>(point)];
    // Appending keeps the order in which the waits began. What a resumed coroutine begins goes to
    // `arrivals`, so `waiting` doesn't grow under the loop below.
    std::ranges::move(queue.arrivals, std::back_inserter(queue.waiting));
    queue.arrivals.clear();
    for (const Wait& wait : queue.waiting) {
        Poll(wait);
    }
    std::erase_if(queue.waiting, [](const Wait& wait) { return wait.source.IsDone(); });
}

void detail::DropWaits() {
    // The old queues die as a temporary after empty ones are in place, so a wait begun during
    // their destruction doesn't touch a dying vector. The sources are not ended here.
    std::exchange(queues, {});
}

} // namespace tolvane
