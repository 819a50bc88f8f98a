#pragma once

#include <chrono>

namespace tolvane {

/// The system's time of day, moved by a test, as when a player sets the device's clock or the network puts it right:
/// while one lives, every reading of it in the process (`clock_gettime` of CLOCK_REALTIME, `gettimeofday`, `time`),
/// whoever makes it, is off by the shift. The clocks that never jump are left alone. One at a time; any thread.
class MovedClock {
public:
    explicit MovedClock(std::chrono::seconds shift = {});
    ~MovedClock();
    MovedClock(const MovedClock&) = delete;
    MovedClock& operator=(const MovedClock&) = delete;

    /// Moves it on by `by`, back when negative.
    void Move(std::chrono::seconds by);
};

} // namespace tolvane
