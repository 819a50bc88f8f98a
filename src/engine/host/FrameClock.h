#pragma once

#include <chrono>
#include <thread>
#include <utility>

namespace tolvane {

/// Measures the real time between frames, and keeps a loop from running faster than it should.
class FrameClock {
public:
    /// Sleeps as long as that rate asks, and returns the seconds since the last tick.
    double Tick(double maxFramesPerSecond) {
        std::this_thread::sleep_until(_last + Seconds(1.0 / maxFramesPerSecond));
        const Clock::time_point now = Clock::now();
        return Seconds(now - std::exchange(_last, now)).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    Clock::time_point _last = Clock::now();
};

} // namespace tolvane
