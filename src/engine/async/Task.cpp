/*
 * Handles how coroutine tasks end. PromiseBase::Finish destroys the coroutine and hands its error
 * to the TaskOutcome, which runs the callbacks. Live promises form a linked list through which
 * DestroyAll ends them.
 */
#include "engine/async/Task.h"

#include "engine/core/Log.h"

namespace tolvane::detail {
namespace {

PromiseBase* newestPromise = nullptr;

/// Counts the runs of the game. A task of an earlier run resumes nobody: its waiters are gone.
int currentRun = 0;

} // namespace

TaskOutcome::TaskOutcome() : _run(currentRun) {}

TaskOutcome::~TaskOutcome() {
    if (_error && !_observed && !WasCancelled()) {
        Log::Exception("Task", _error);
    }
}

bool TaskOutcome::WasCancelled() const {
    // An exception_ptr does not tell its type, so the error is thrown again to find out.
    try {
        if (_error) {
            std::rethrow_exception(_error);
        }
        return false;
    } catch (const OperationCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void TaskOutcome::WhenDone(std::function<void()> callback) {
    if (_done) {
        callback();
    } else {
        _callbacks.push_back(std::move(callback));
    }
}

void TaskOutcome::Finish(std::exception_ptr error) {
    _error = std::move(error);
    // Set before the callbacks run, so that they can already call RethrowError.
    _done = true;
    for (const std::function<void()>& callback : std::exchange(_callbacks, {})) {
        try {
            if (_run == currentRun) {
                callback();
            }
        } catch (...) {
            Log::Exception("Task");
        }
    }
}

void TaskOutcome::RethrowError() {
    if (!_done) {
        throw std::logic_error("The task has not ended yet.");
    }
    // Marked before the throw, which keeps the destructor from logging an error that a caller has
    // received.
    _observed = true;
    if (_error) {
        std::rethrow_exception(_error);
    }
}

PromiseBase::PromiseBase() : _next(std::exchange(newestPromise, this)) {
    if (_next) {
        _next->_previous = this;
    }
}

PromiseBase::~PromiseBase() {
    (_previous ? _previous->_next : newestPromise) = _next;
    if (_next) {
        _next->_previous = _previous;
    }
}

void PromiseBase::Finish() noexcept {
    // Destroying the coroutine frees this promise with it, so everything needed afterwards is
    // moved into locals first.
    const std::shared_ptr<const void> owner = std::move(_owner);
    const std::shared_ptr<TaskOutcome> outcome = std::move(_outcome);
    std::exception_ptr error = std::move(_error);
    std::coroutine_handle<>(_handle).destroy();
    outcome->Finish(std::move(error));
}

void PromiseBase::DestroyAll() {
    ++currentRun;
    // Each destroyed promise unlinks itself, so the head is read anew every time.
    while (newestPromise) {
        std::coroutine_handle<>(newestPromise->_handle).destroy();
    }
}

} // namespace tolvane::detail
