#pragma once

#include "engine/async/Workers.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
///
/// A disk can hang: a sync on a dying or a network disk may take minutes or never return. So nothing waits for the
/// writer without end. A wait gives up once the job that runs has taken `Patience` seconds, or the wait itself has;
/// the writer's log then names what has not been written, and the jobs stay in line, to land whenever the disk comes
/// back. Whatever a job writes from must therefore be its own (held by the job), not borrowed from its poster. A
/// process that ends waits for the writer in the same way, and when it gives up, ends there with its exit status,
/// before the statics that the thread uses are destroyed: the thread never runs on into the process's teardown.
class DiskWriter {
public:
    using Ticket = std::uint64_t;

    /// How long the game waits for the disk at a pause, at quitting, or for a car that goes away, unless told
    /// otherwise. Longer than a slow sync takes, and short enough that a closed window goes.
    static constexpr double DefaultPatience = 5.0;

    /// `job` runs on the writer's thread; `done` gets what it threw, if anything, and runs on the main thread, where
    /// both are destroyed. `what` names what it writes, for the log.
    static Ticket Post(std::function<void()> job, std::function<void(std::exception_ptr)> done = {},
                       std::string what = {});
    /// Calls `amend` under the writer's lock and tells whether it did, which is only while the job of `ticket` is the
    /// last waiting and has not started. `amend` must not post.
    static bool AmendLast(Ticket ticket, const std::function<void()>& amend);
    /// Blocks until every job handed over so far has run, then runs what they told back; tells whether they all ran.
    /// False, with a line in the log that names what is left, when it gave up on a disk that hangs. Main thread: for a
    /// pause, for quitting, and before anything that a job writes from goes away.
    static bool WaitForAll();
    /// Blocks until `ready`, which is asked under the writer's lock whenever a job ends, holds; gives up as
    /// `WaitForAll` does, and then answers false.
    static bool WaitUntil(const std::function<bool()>& ready);
    /// The job that runs has taken longer than `Patience`.
    static bool IsHung();
    /// Runs what the finished jobs told back. Main thread, once a frame.
    static void Finish();

    static double Patience();
    /// For tests, which would otherwise wait seconds for a disk that they hold.
    static void SetPatience(double seconds);
};

/// Runs the job on the disk writer's thread; the task ends on the main thread, in a later frame, with its result or its
/// error.
template <class Job, class T = std::invoke_result_t<Job&>>
Task<T> RunOnDiskWriter(Job job, std::string what = {}) {
    return detail::RunPosted(std::move(job), [&what](auto run, auto done) {
        DiskWriter::Post(std::move(run), std::move(done), std::move(what));
    });
}

} // namespace tolvane
