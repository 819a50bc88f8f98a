#include "engine/storage/DiskWriter.h"

#include "engine/async/Workers.h"

#include <pthread.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace tolvane {
namespace {

struct Job {
    DiskWriter::Ticket ticket = 0;
    std::function<void()> run;
    std::function<void(std::exception_ptr)> done;
    std::exception_ptr error;
    std::optional<BackgroundWork> work;
};

class Writer {
public:
    Writer() { pthread_atfork(&Writer::BeforeFork, &Writer::AfterForkInParent, &Writer::AfterForkInChild); }

    /// Asked to stop at the process's end, the thread first empties the queue: a save handed over must still land.
    ~Writer() {
        {
            const std::scoped_lock guard(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread && _thread->joinable()) {
            _thread->join();
        }
        delete _thread;
    }

    DiskWriter::Ticket Post(std::function<void()> run, std::function<void(std::exception_ptr)> done) {
        const std::scoped_lock guard(_lock);
        Job& job = _queued.emplace_back();
        job.ticket = ++_lastTicket;
        job.run = std::move(run);
        job.done = std::move(done);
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

    void WaitForAll() {
        {
            std::unique_lock guard(_lock);
            _idle.wait(guard, [this] { return _queued.empty() && !_running; });
        }
        Finish();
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
            _running = true;
            guard.unlock();
            Job& job = taken.front();
            try {
                job.run();
            } catch (...) {
                job.error = std::current_exception();
            }
            job.run = nullptr; // what it held goes now, off the main thread
            guard.lock();
            _running = false;
            job.work.reset();
            _finished.splice(_finished.end(), taken);
            if (_queued.empty()) {
                _idle.notify_all();
            }
        }
    }

    // A child of fork() has only the thread that forked: the writer's thread is not in it, and what was queued is the
    // parent's to write.
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();

    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::list<Job> _queued;
    std::list<Job> _finished;
    bool _running = false;
    bool _stopping = false;
    DiskWriter::Ticket _lastTicket = 0;
    std::thread* _thread = nullptr;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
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
    writer._running = false;
    writer._thread = nullptr; // its object stays behind: a std::thread that never ran here can't be let go of
    writer._lock.unlock();
}

} // namespace

DiskWriter::Ticket DiskWriter::Post(std::function<void()> job, std::function<void(std::exception_ptr)> done) {
    return TheWriter().Post(std::move(job), std::move(done));
}

bool DiskWriter::AmendLast(Ticket ticket, const std::function<void()>& amend) {
    return TheWriter().AmendLast(ticket, amend);
}

void DiskWriter::WaitForAll() {
    TheWriter().WaitForAll();
}

void DiskWriter::Finish() {
    TheWriter().Finish();
}

} // namespace tolvane
