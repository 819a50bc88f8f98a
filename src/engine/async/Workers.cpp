/*
 * Runs posted jobs on worker threads and hands their endings to the thread that calls Finish. A
 * Job is a list node that is spliced from `_queued` to a worker's own list and on to `_finished`,
 * so references to it stay valid all the way. Apart from that, a counter with its own lock tells
 * how many BackgroundWork objects live; each Job holds one from Post until it has been filed as
 * finished.
 */
#include "engine/async/Workers.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace tolvane {
namespace {

constexpr std::size_t WorkerCount = 3;

// Defined before `pool` and therefore destroyed after it, because jobs that still run in the
// pool's destructor count down here.
struct WorkCount {
    std::mutex lock;
    std::condition_variable idle;
    int count = 0;
} background;

class Pool {
public:
    ~Pool() { Stop(); }

    void Post(std::function<void()> run, std::function<void(std::exception_ptr)> done) {
        const std::scoped_lock guard(_lock);
        _queued.emplace_back(std::move(run), std::move(done)).work.emplace();
        // Starts the threads at the first job, and again when Stop has ended them.
        while (_workers.size() < WorkerCount) {
            _workers.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
        }
        _wake.notify_one();
    }

    void Finish() {
        std::unique_lock guard(_lock);
        const std::list<Job> finished = std::move(_finished);
        _finished.clear();
        // `done` may resume a coroutine that posts another job, and Post takes this same lock.
        guard.unlock();
        for (const Job& job : finished) {
            job.done(job.error);
        }
    }

    void Stop() {
        // Destroying a jthread requests its stop and joins it, so this blocks until the queue is
        // empty. No worker is left afterwards, and `_finished` needs no lock.
        _workers.clear();
        _finished.clear();
    }

private:
    struct Job {
        std::function<void()> run;
        std::function<void(std::exception_ptr)> done;
        std::exception_ptr error;
        std::optional<BackgroundWork> work;
    };

    /// Asked to stop, a worker first empties the queue: a pending save must still reach the disk.
    void Serve(const std::stop_token& stop) {
        std::unique_lock guard(_lock);
        // Once a stop is requested, this no longer blocks and returns whether a job is queued, so
        // the loop ends only on an empty queue.
        while (_wake.wait(guard, stop, [this] { return !_queued.empty(); })) {
            std::list<Job> taken;
            taken.splice(taken.end(), _queued, _queued.begin());
            Job& job = taken.front();
            guard.unlock();
            try {
                job.run();
            } catch (...) {
                job.error = std::current_exception();
            }
            guard.lock();
            _finished.splice(_finished.end(), taken);
            // Released after the splice, so whoever sees the count reach zero can rely on Finish
            // to find the job. The lock is still held, which keeps Finish from taking the node
            // away first.
            job.work.reset();
        }
    }

    std::mutex _lock;
    std::condition_variable_any _wake;
    std::list<Job> _queued;
    std::list<Job> _finished;
    std::vector<std::jthread> _workers;
} pool;

} // namespace

BackgroundWork::BackgroundWork() {
    const std::scoped_lock guard(background.lock);
    ++background.count;
}

BackgroundWork::~BackgroundWork() {
    const std::scoped_lock guard(background.lock);
    if (--background.count == 0) {
        background.idle.notify_all();
    }
}

void BackgroundWork::WaitForAll(double seconds) {
    std::unique_lock guard(background.lock);
    background.idle.wait_for(guard, std::chrono::duration<double>(seconds), [] { return background.count == 0; });
}

void detail::PostJob(std::function<void()> job, std::function<void(std::exception_ptr)> done) {
    pool.Post(std::move(job), std::move(done));
}

void detail::FinishJobs() {
    pool.Finish();
}

void detail::StopWorkers() {
    pool.Stop();
}

} // namespace tolvane
