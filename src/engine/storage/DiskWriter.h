#pragma once

#include "engine/async/Workers.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

/// The one thread that puts the game's files on the disk, so that no frame waits for a sync: the preferences, the
/// secrets and the cars' damage all go through it.
///
/// Jobs run one at a time, in the order they were handed over, so that a file written after another never lands
/// before it. A writer whose last job has not started yet may amend it instead of queueing another: a burst of saves
/// then costs one sync. It may do so only while that job is the last in line, so that the order of everything else
/// holds. What a job tells back runs on the main thread: in the next frame, or in `WaitForAll`.
///
/// A job must not touch scene objects, Refs or tasks. While one waits or runs, virtual time goes no faster than real
/// time (`BackgroundWork`), as it would in play. A forked child starts with an empty writer of its own.
class DiskWriter {
public:
    using Ticket = std::uint64_t;

    /// `job` runs on the writer's thread; `done` gets what it threw, if anything, and runs on the main thread, where
    /// both are destroyed.
    static Ticket Post(std::function<void()> job, std::function<void(std::exception_ptr)> done = {});
    /// Calls `amend` under the writer's lock and tells whether it did, which is only while the job of `ticket` is the
    /// last waiting and has not started. `amend` must not post.
    static bool AmendLast(Ticket ticket, const std::function<void()>& amend);
    /// Blocks until every job handed over so far has run, then runs what they told back. Main thread: for a pause,
    /// for quitting, and before anything that a job writes from goes away.
    static void WaitForAll();
    /// Runs what the finished jobs told back. Main thread, once a frame.
    static void Finish();
};

/// Runs the job on the disk writer's thread; the task ends on the main thread, in a later frame, with its result or its
/// error.
template <class Job, class T = std::invoke_result_t<Job&>>
Task<T> RunOnDiskWriter(Job job) {
    return detail::RunPosted(std::move(job),
                             [](auto run, auto done) { DiskWriter::Post(std::move(run), std::move(done)); });
}

} // namespace tolvane
