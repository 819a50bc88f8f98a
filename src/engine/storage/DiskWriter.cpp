#include "engine/storage/DiskWriter.h"

#include "engine/async/Workers.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <set>
#include <thread>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<double> patience = DiskWriter::DefaultPatience;

struct Job {
    DiskWriter::Ticket ticket = 0;
    std::function<void()> run;
    std::function<void(std::exception_ptr)> done;
    std::string what;
    std::exception_ptr error;
    std::optional<BackgroundWork> work;
};

class Writer {
public:
    Writer() {
        pthread_atfork(&Writer::BeforeFork, &Writer::AfterForkInParent, &Writer::AfterForkInChild);
        // The writer itself is never destroyed: a thread that a hung disk holds may wake at any time, even after the
        // process has begun to end. Told the exit status, so that a process that can't wait for it may end at once.
        on_exit(&Writer::AtExit, nullptr);
    }

    DiskWriter::Ticket Post(std::function<void()> run, std::function<void(std::exception_ptr)> done, std::string what) {
        const std::scoped_lock guard(_lock);
        Job& job = _queued.emplace_back();
        job.ticket = ++_lastTicket;
        job.run = std::move(run);
        job.done = std::move(done);
        job.what = std::move(what);
        job.work.emplace();
        if (!_thread) {
            _thread = new std::thread([this] { Serve(); });
        }
        _wake.notify_all();
        return job.ticket;
    }

    bool AmendLast(DiskWriter::Ticket ticket, const std::function<void()>& amend) {
        const std::scoped_lock guard(_lock);
        if (_queued.empty() || _queued.back().ticket != ticket) {
            return false;
        }
        amend();
        return true;
    }

    bool WaitForAll() {
        const bool all = WaitUntil([this] { return _queued.empty() && !_running; });
        Finish();
        return all;
    }

    bool WaitUntil(const std::function<bool()>& ready) {
        std::unique_lock guard(_lock);
        const auto patient = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patience));
        const Clock::time_point giveUp = Clock::now() + patient;
        while (!ready()) {
            const Clock::time_point deadline = _running ? std::min(giveUp, _runningSince + patient) : giveUp;
            if (Clock::now() >= deadline) {
                TellWhatIsLeft();
                return false;
            }
            _idle.wait_until(guard, deadline);
        }
        return true;
    }

    bool IsHung() {
        const std::scoped_lock guard(_lock);
        return _running && Clock::now() - _runningSince >= std::chrono::duration<double>(patience);
    }

    void Finish() {
        std::unique_lock guard(_lock);
        std::list<Job> finished = std::move(_finished);
        _finished.clear();
        guard.unlock();
        for (Job& job : finished) {
            if (job.done) {
                job.done(job.error);
            }
        }
    }

private:
    void Serve() {
        std::unique_lock guard(_lock);
        while (true) {
            _wake.wait(guard, [this] { return !_queued.empty() || _stopping; });
            if (_queued.empty()) {
                return;
            }
            std::list<Job> taken;
            taken.splice(taken.end(), _queued, _queued.begin());
            Job& job = taken.front();
            _running = true;
            _runningSince = Clock::now();
            _runningTicket = job.ticket;
            _runningWhat = Name(job);
            guard.unlock();
            try {
                job.run();
            } catch (...) {
                job.error = std::current_exception();
            }
            job.run = nullptr; // what it held goes now, off the main thread
            guard.lock();
            _running = false;
            job.work.reset();
            if (_told.erase(job.ticket) > 0) {
                Log::Info("[DiskWriter] The disk has taken {:.1f} s, but {} is now written.",
                          std::chrono::duration<double>(Clock::now() - _runningSince).count(), Name(job));
            }
            _finished.splice(_finished.end(), taken);
            _idle.notify_all();
        }
    }

    static std::string Name(const Job& job) { return job.what.empty() ? std::string("a file") : job.what; }

    /// Once for each job that a wait gave up on; the lock is held.
    void TellWhatIsLeft() {
        std::vector<std::string> left;
        if (_running && _told.insert(_runningTicket).second) {
            left.push_back(_runningWhat);
        }
        for (const Job& job : _queued) {
            if (_told.insert(job.ticket).second) {
                left.push_back(Name(job));
            }
        }
        if (left.empty()) {
            return;
        }
        Log::Error("[DiskWriter] The disk has not answered for {:.1f} s; the game goes on without waiting for it. Not "
                   "on the disk yet, and lost if the game ends before the disk answers: {}.",
                   _running ? std::chrono::duration<double>(Clock::now() - _runningSince).count() : 0.0,
                   fmt::format("{}", fmt::join(left, ", ")));
    }

    /// Asked to stop at the process's end, the thread first empties the queue: a save handed over must still land,
    /// unless the disk hangs. Once the wait gives up on one that does, the process ends here, with its status, before
    /// the statics that the thread uses (the log, the count of background work) are destroyed under it: the thread
    /// would go on with them whenever the disk answers. What it has not written is lost either way.
    static void AtExit(int status, void* /*unused*/) {
        Writer& writer = TheWriterForExit();
        std::thread* thread = nullptr;
        {
            const std::scoped_lock guard(writer._lock);
            writer._stopping = true;
            thread = writer._thread;
        }
        writer._wake.notify_all();
        if (!thread) {
            return;
        }
        if (writer.WaitUntil([&writer] { return writer._queued.empty() && !writer._running; })) {
            thread->join();
            return;
        }
        std::fflush(nullptr);
        _exit(status);
    }

    // A child of fork() has only the thread that forked: the writer's thread is not in it, and what was queued is the
    // parent's to write.
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();
    static Writer& TheWriterForExit();

    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::list<Job> _queued;
    std::list<Job> _finished;
    bool _running = false;
    Clock::time_point _runningSince;
    DiskWriter::Ticket _runningTicket = 0;
    std::string _runningWhat;
    bool _stopping = false;
    DiskWriter::Ticket _lastTicket = 0;
    /// The jobs that the log has been told are left.
    std::set<DiskWriter::Ticket> _told;
    std::thread* _thread = nullptr;
};

Writer& TheWriter() {
    static Writer& writer = *new Writer;
    return writer;
}

Writer& Writer::TheWriterForExit() {
    return TheWriter();
}

void Writer::BeforeFork() {
    TheWriter()._lock.lock();
}

void Writer::AfterForkInParent() {
    TheWriter()._lock.unlock();
}

void Writer::AfterForkInChild() {
    Writer& writer = TheWriter();
    // The jobs are dropped without running their destructors either: they may hold what the parent still owns.
    new std::list<Job>(std::move(writer._queued));
    new std::list<Job>(std::move(writer._finished));
    writer._queued.clear();
    writer._finished.clear();
    writer._told.clear();
    writer._running = false;
    writer._thread = nullptr; // its object stays behind: a std::thread that never ran here can't be let go of
    // The parent's thread may have been waiting on them: made anew, they have no waiter that isn't in this process to
    // take a wake-up meant for the child's own thread.
    new (&writer._wake) std::condition_variable;
    new (&writer._idle) std::condition_variable;
    writer._lock.unlock();
}

} // namespace

DiskWriter::Ticket DiskWriter::Post(std::function<void()> job, std::function<void(std::exception_ptr)> done,
                                    std::string what) {
    return TheWriter().Post(std::move(job), std::move(done), std::move(what));
}

bool DiskWriter::AmendLast(Ticket ticket, const std::function<void()>& amend) {
    return TheWriter().AmendLast(ticket, amend);
}

bool DiskWriter::WaitForAll() {
    return TheWriter().WaitForAll();
}

bool DiskWriter::WaitUntil(const std::function<bool()>& ready) {
    return TheWriter().WaitUntil(ready);
}

bool DiskWriter::IsHung() {
    return TheWriter().IsHung();
}

void DiskWriter::Finish() {
    TheWriter().Finish();
}

double DiskWriter::Patience() {
    return patience;
}

void DiskWriter::SetPatience(double seconds) {
    patience = seconds;
}

} // namespace tolvane
