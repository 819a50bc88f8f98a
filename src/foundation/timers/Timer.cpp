/*
 * Runs countdown timers from a single loop that starts with the first registration and ends when
 * no timer is left. Registering and unregistering only fill two queues, which the loop empties
 * between ticks, so a listener may do either while the timer list is being walked. Each pass
 * starts the new timers, drops the silenced and unregistered ones, waits, and then ticks the rest.
 */
#include "foundation/timers/Timer.h"

#include "engine/async/Wait.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <deque>

namespace tolvane::TolvaneHelpers {
namespace {

using TimerPtr = std::shared_ptr<Timer>;

struct Service {
    std::vector<TimerPtr> timers;
    std::deque<TimerPtr> registerQueue;
    std::vector<TimerPtr> unregisterQueue;
    bool isRunning = false;
};

GameStatic<Service> service;

// Catches here so that a throwing listener cannot end the loop that all timers share.
template <class Listeners, class... Args>
void Raise(const Listeners& listeners, Args... args) {
    try {
        listeners.Invoke(args...);
    } catch (...) {
        Log::Exception("Timer");
    }
}

void TryDequeuingStartTimers() {
    while (!service->registerQueue.empty()) {
        // Popped before Start, because an OnStarted listener may register more timers; those are
        // started in this same drain.
        const TimerPtr timer = std::move(service->registerQueue.front());
        service->registerQueue.pop_front();
        service->timers.push_back(timer);
        timer->Start();
    }
}

void DropTimersWithDestroyedTargets() {
    for (const TimerPtr& timer : service->timers) {
        if (timer->HasDestroyedEngineTarget()) {
            timer->ClearCallbacks();
            Time::UnregisterTimer(timer);
        }
    }
}

void TryDequeuingUnregisteredTimers() {
    for (const TimerPtr& timer : std::exchange(service->unregisterQueue, {})) {
        // One request removes one entry. A timer registered twice is listed twice, and the tick
        // then files a request for each entry once its time is up.
        if (const auto listed = std::ranges::find(service->timers, timer); listed != service->timers.end()) {
            service->timers.erase(listed);
        }
    }
}

void TickAllTimers(double deltaTime) {
    for (const TimerPtr& timer : service->timers) {
        timer->Tick(deltaTime);
        // Written as "not above zero" so that a NaN time also makes the timer leave.
        if (!(timer->GetRemainingTime() > 0.0)) {
            Time::UnregisterTimer(timer);
        }
    }
}

Task<> RunTimerLoop() {
    service->isRunning = true;
    double lastTick = tolvane::Time::Real();
    while (true) {
        TryDequeuingStartTimers();
        DropTimersWithDestroyedTargets();
        TryDequeuingUnregisteredTimers();
        if (service->timers.empty() && service->registerQueue.empty()) {
            break;
        }
        co_await Delay(1.0f);
        const double now = tolvane::Time::Real();
        // Charges the measured time, not the nominal second: after a 30 s pause, a timer with 60 s
        // left drops to about 29 s.
        TickAllTimers(now - std::exchange(lastTick, now));
    }
    service->isRunning = false;
}

} // namespace

void Timer::ClearCallbacks() {
    OnStarted.Clear();
    OnUpdated.Clear();
    OnCompleted.Clear();
}

bool Timer::HasDestroyedEngineTarget() const {
    return OnStarted.HasDestroyedTarget() || OnUpdated.HasDestroyedTarget() || OnCompleted.HasDestroyedTarget();
}

void Timer::Start() {
    Raise(OnStarted);
}

void Timer::Tick(double deltaTime) {
    if (!(_remainingTime > 0.0)) {
        return;
    }
    _remainingTime -= deltaTime;
    // With 0.4 s left and a tick of 1 s, OnUpdated receives -0.6, while OnCompleted listeners
    // already read a remaining time of 0.
    Raise(OnUpdated, _remainingTime);
    if (_remainingTime <= 0.0) {
        _remainingTime = 0.0;
        Raise(OnCompleted);
    }
}

void Time::RegisterTimer(std::shared_ptr<Timer> timer) {
    if (timer->GetRemainingTime() <= 0.0) {
        // Invoked directly, not through Raise, so what a listener throws here reaches the caller.
        timer->OnCompleted.Invoke();
    } else {
        service->registerQueue.push_back(std::move(timer));
    }
    if (!service->isRunning) {
        RunTimerLoop().Forget();
    }
}

void Time::UnregisterTimer(std::shared_ptr<Timer> timer) {
    // While the service is idle no timer is listed, and the request would catch this one's next registration.
    if (service->isRunning) {
        service->unregisterQueue.push_back(std::move(timer));
    }
}

} // namespace tolvane::TolvaneHelpers
