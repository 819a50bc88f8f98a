#pragma once

#include <utility>

namespace tolvane {

/// Runs a function when its scope is left in any way. In a coroutine that includes being dropped as the engine stops.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : _action(std::move(action)) {}
    ~ScopeExit() { _action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action _action;
};

} // namespace tolvane
