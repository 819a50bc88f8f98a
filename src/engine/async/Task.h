#pragma once

#include "engine/async/Cancellation.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tolvane {

template <class T = void>
class Task;

namespace detail {

/// The outcome of a task, shared by whoever makes it and whoever waits for it.
class TaskOutcome {
public:
    TaskOutcome();
    /// Logs an error that nobody looked at.
    ~TaskOutcome();
    TaskOutcome(const TaskOutcome&) = delete;
    TaskOutcome& operator=(const TaskOutcome&) = delete;

    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && !_error; }
    bool WasCancelled() const;
    void WhenDone(std::function<void()> callback);
    void Finish(std::exception_ptr error);
    void RethrowError();

private:
    std::vector<std::function<void()>> _callbacks;
    std::exception_ptr _error;
    int _run;
    bool _done = false;
    bool _observed = false;
};

template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState : TaskOutcome {
    std::optional<TaskValue<T>> value;
};

/// Every running coroutine is on one list, so that the engine can end those still waiting when it stops.
class PromiseBase {
public:
    static void DestroyAll();

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { _error = std::current_exception(); }

protected:
    PromiseBase();
    ~PromiseBase();

    /// Frees the coroutine with its locals, and only then resumes those who wait for it.
    struct FinalAwaiter : std::suspend_always {
        PromiseBase& promise;
        void await_suspend(std::coroutine_handle<>) noexcept { promise.Finish(); }
    };
    void Finish() noexcept;

    std::coroutine_handle<> _handle;
    std::shared_ptr<TaskOutcome> _outcome;
    std::shared_ptr<const void> _owner;

private:
    std::exception_ptr _error;
    PromiseBase* _previous = nullptr;
    PromiseBase* _next = nullptr;
};

template <class T>
struct PromiseReturn : PromiseBase {
    void return_value(T value) { static_cast<TaskState<T>&>(*_outcome).value.emplace(std::move(value)); }
};

template <>
struct PromiseReturn<void> : PromiseBase {
    void return_void() {}
};

template <class T>
struct Promise : PromiseReturn<T> {
    Promise() = default;

    /// A member coroutine of a component, or of anything else that is shared, keeps its object's memory.
    template <class Self, class... Args>
        requires requires(Self& self) { self.weak_from_this(); }
    explicit Promise(Self& self, const Args&...) {
        this->_owner = self.weak_from_this().lock();
    }

    Task<T> get_return_object() {
        auto state = std::make_shared<TaskState<T>>();
        this->_handle = std::coroutine_handle<Promise>::from_promise(*this);
        this->_outcome = state;
        return Task<T>(std::move(state));
    }
    PromiseBase::FinalAwaiter final_suspend() noexcept { return {{}, *this}; }
};

} // namespace detail

/// An operation that takes frames, and the return type of a coroutine. Main thread only; Wait.h has things to await.
///
/// A coroutine starts at once and runs to its first wait. The Task is only a handle: it can be copied, awaited by many,
/// or dropped, and the operation goes on. An error that nobody awaits is logged; cancellation is silent.
///
/// A wait outlives its owner. A component's coroutine keeps the component's memory, but after the component's
/// destruction its Object() throws, so pass Lifetime() to the waits unless the rest must run. Take arguments by value,
/// and never make a capturing lambda a coroutine.
template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;

    /// A task that has already succeeded, with a default value.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    static Task FromResult(detail::TaskValue<T> value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::move(value));
        state->Finish(nullptr);
        return Task(std::move(state));
    }

    bool IsDone() const { return !_state || _state->IsDone(); }
    bool Succeeded() const { return !_state || _state->Succeeded(); }
    bool WasCancelled() const { return _state && _state->WasCancelled(); }

    /// Of a task that is done: its value, or its error thrown again. A value that can't be copied is moved out.
    T Result() const {
        if (_state) {
            _state->RethrowError();
        }
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) {
                if (!_state) {
                    return T();
                }
            }
            if constexpr (std::is_copy_constructible_v<T>) {
                return _state->value.value();
            } else {
                return std::move(_state->value.value());
            }
        }
    }

    /// Runs the callback when the task ends in any way; at once when it has.
    void WhenDone(std::function<void()> callback) const { _state ? _state->WhenDone(std::move(callback)) : callback(); }

    /// Says that nobody waits, on purpose.
    void Forget() const {}

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const { WhenDone(waiter); }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

/// A task that is ended by hand, usually from a callback. The first ending wins, and resumes the waiters inside the
/// call. Copies share the task.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return _state->IsDone(); }

    bool Complete(detail::TaskValue<T> value = {}) const {
        if (!IsDone()) {
            _state->value.emplace(std::move(value));
        }
        return Fail(nullptr);
    }
    bool Cancel() const { return Fail(std::make_exception_ptr(OperationCancelled())); }
    bool Fail(std::exception_ptr error) const {
        if (IsDone()) {
            return false;
        }
        // A waiter may drop this very source.
        std::shared_ptr(_state)->Finish(std::move(error));
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state = std::make_shared<detail::TaskState<T>>();
};

} // namespace tolvane
