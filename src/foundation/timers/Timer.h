#pragma once

#include "engine/core/Event.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tolvane::TolvaneHelpers {

/// An Event that also notices when a scene object or component that listens to it has been destroyed.
template <class... Args>
class TimerEvent : Event<Args...> {
public:
    using Event<Args...>::Invoke;

    void Add(std::function<void(Args...)> callback) { Event<Args...>::Add(std::move(callback)); }

    template <class Owner, class Callback>
    void Add(Owner* owner, Callback callback) {
        Event<Args...>::Add(owner, std::move(callback));
        if constexpr (std::is_convertible_v<Owner*, const EngineObject*>) {
            _targets.emplace_back(owner, owner);
        }
    }

    /// Removes every listener of that owner.
    void Remove(const void* owner) {
        Event<Args...>::Remove(owner);
        std::erase_if(_targets, [owner](const Target& target) { return target.first == owner; });
    }

    void Clear() {
        Event<Args...>::Clear();
        _targets.clear();
    }

    bool HasDestroyedTarget() const {
        return std::ranges::any_of(_targets, [](const Target& target) { return !target.second; });
    }

private:
    using Target = std::pair<const void*, Ref<const EngineObject>>;

    std::vector<Target> _targets;
};

/// A countdown that does nothing until it is given to `Time::RegisterTimer`. Hold it by std::shared_ptr.
class Timer {
public:
    explicit Timer(double duration) : _remainingTime(duration) {}

    TimerEvent<> OnStarted;
    /// With the seconds left, which on the last tick are 0 or less.
    TimerEvent<double> OnUpdated;
    TimerEvent<> OnCompleted;

    double GetRemainingTime() const { return _remainingTime; }
    void ClearCallbacks();
    bool HasDestroyedEngineTarget() const;

    // For the loop. Both log what a listener throws.

    /// Only raises OnStarted.
    void Start();
    void Tick(double deltaTime);

private:
    double _remainingTime; // s
};

/// The one loop that serves all timers while there are any. It passes once a second of game time, so not at all during
/// a pause, yet subtracts the real time that has gone by. Timers join and leave at a pass; one with a destroyed
/// listener is silenced and leaves. Main thread only.
namespace Time {

/// A timer with no time left completes inside this call, and never joins.
void RegisterTimer(std::shared_ptr<Timer> timer);
void UnregisterTimer(std::shared_ptr<Timer> timer);

} // namespace Time
} // namespace tolvane::TolvaneHelpers
