/*
 * Carries work from other threads to the main thread through one locked queue, which OnFrame
 * drains completely once a frame. InitForRuntime records the calling thread as the main one.
 */
#include "foundation/threading/MainThreadDispatcher.h"

#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace tolvane {
namespace {

std::recursive_mutex queueLock; // queued work may queue more
std::deque<std::function<void()>> executionQueue;
std::atomic<std::thread::id> mainThread;
GameStatic<Ref<MainThreadDispatcher>> runtimeInstance;

// Until InitForRuntime runs again the cleared id equals no running thread's id, so Enqueue goes
// back to queueing everything.
const StaticReset reset([] {
    const std::scoped_lock lock(queueLock);
    executionQueue.clear();
    mainThread = std::thread::id();
});

void Append(std::function<void()> work) {
    const std::scoped_lock lock(queueLock);
    executionQueue.push_back(std::move(work));
}

} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    // Inline work runs ahead of anything still waiting in the queue.
    if (AmIOnTheMainThreadNow()) {
        action();
    } else {
        Append(std::move(action));
    }
}

void MainThreadDispatcher::EnqueueRoutine(std::function<Task<>()> start) {
    // The conversion to a plain callback discards the returned Task, so OnFrame starts the
    // operation without waiting for it.
    Append(std::move(start));
}

bool MainThreadDispatcher::AmIOnTheMainThreadNow() {
    return mainThread == std::this_thread::get_id();
}

void MainThreadDispatcher::InitForRuntime() {
    if (*runtimeInstance) {
        return;
    }
    SceneObject& object = SceneObject::Create("MainThreadDispatcher");
    object.KeepAcrossScenes();
    *runtimeInstance = object.AddComponent<MainThreadDispatcher>();
    mainThread = std::this_thread::get_id();
}

void MainThreadDispatcher::OnFrame() {
    const std::scoped_lock lock(queueLock);
    while (!executionQueue.empty()) {
        // Taken off the queue before it runs, so work that throws is not run again. Work it queues
        // is reached in this same pass.
        const std::function<void()> work = std::move(executionQueue.front());
        executionQueue.pop_front();
        try {
            InitForRuntime();
            work();
        } catch (...) {
            Log::Exception("MainThreadDispatcher");
        }
    }
}

} // namespace tolvane
