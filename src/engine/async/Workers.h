#pragma once

#include "engine/async/Task.h"

#include <type_traits>

namespace tolvane {

/// Says, for as long as it lives, that the game waits for something outside the frame loop: a request, a peer, a job.
/// Virtual time then runs no faster than real time, so that time-outs mean what they say. Any thread.
class BackgroundWork {
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Blocks until there is none, but no longer than that.
    static void WaitForAll(double seconds);
};

namespace detail {

/// `job` runs on a worker; `done` and the destruction of both happen on the main thread.
void PostJob(std::function<void()> job, std::function<void(std::exception_ptr)> done);
void FinishJobs();
/// Lets the posted jobs run to their end, without telling anyone.
void StopWorkers();

/// Hands `job` to `post` with what it tells back, as a thread that runs jobs takes them, and gives the task that ends,
/// where that thread tells back, with the job's result or its error.
template <class Job, class Post, class T = std::invoke_result_t<Job&>>
Task<T> RunPosted(Job job, Post post) {
    const TaskSource<T> source;
    const auto result = std::make_shared<std::optional<TaskValue<T>>>();
    post(
        [result, job = std::move(job)]() mutable {
            if constexpr (std::is_void_v<T>) {
                job();
                result->emplace();
            } else {
                result->emplace(job());
            }
        },
        [result, source](std::exception_ptr error) {
            error ? source.Fail(std::move(error)) : source.Complete(std::move(**result));
        });
    return source.GetTask();
}

} // namespace detail

/// Runs the job on a worker thread; the task ends on the main thread, in a later frame, with its result or its error.
/// The job must not touch scene objects, Refs or tasks.
template <class Job, class T = std::invoke_result_t<Job&>>
Task<T> RunOnWorker(Job job) {
    return detail::RunPosted(std::move(job),
                             [](auto run, auto done) { detail::PostJob(std::move(run), std::move(done)); });
}

} // namespace tolvane
