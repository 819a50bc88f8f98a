// The calls below stand in for the C library's own, for the whole test program, as those of the failing disk do.
#include "support/MovedClock.h"

#include <dlfcn.h>
#include <sys/time.h>

#include <atomic>
#include <ctime>

namespace tolvane {
namespace {

std::atomic<long long> shiftSeconds = 0;

template <class Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsTimeOfDay(clockid_t clock) {
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace

MovedClock::MovedClock(std::chrono::seconds shift) {
    shiftSeconds = shift.count();
}

MovedClock::~MovedClock() {
    shiftSeconds = 0;
}

void MovedClock::Move(std::chrono::seconds by) {
    shiftSeconds += by.count();
}

} // namespace tolvane

extern "C" {

int clock_gettime(clockid_t clock, timespec* time) noexcept {
    static auto* const real = tolvane::Real<int(clockid_t, timespec*)>("clock_gettime");
    const int result = real(clock, time);
    if (result == 0 && tolvane::IsTimeOfDay(clock)) {
        time->tv_sec += static_cast<time_t>(tolvane::shiftSeconds.load());
    }
    return result;
}

int gettimeofday(timeval* time, void* zone) noexcept {
    timespec now{};
    const int result = clock_gettime(CLOCK_REALTIME, &now);
    if (result == 0) {
        *time = {.tv_sec = now.tv_sec, .tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000)};
    }
    if (zone) {
        *static_cast<struct timezone*>(zone) = {};
    }
    return result;
}

time_t time(time_t* out) noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out) {
        *out = now.tv_sec;
    }
    return now.tv_sec;
}

} // extern "C"
