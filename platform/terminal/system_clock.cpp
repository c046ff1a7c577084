#include "platform/terminal/system_clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

Nanoseconds SystemClock::now() {
    timespec reading{};
    clock_gettime(CLOCK_MONOTONIC, &reading);
    return static_cast<Nanoseconds>(reading.tv_sec) * kNanosecondsPerSecond + reading.tv_nsec;
}

void SystemClock::sleepUntil(Nanoseconds deadline) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

TimeOfDay SystemTimeOfDay::now() {
    timespec reading{};
    clock_gettime(CLOCK_REALTIME, &reading);
    tm local{};
    localtime_r(&reading.tv_sec, &local);
    const double secondsSinceMidnight = (local.tm_hour * 60.0 + local.tm_min) * 60.0 +
                                        local.tm_sec + reading.tv_nsec / 1e9;
    return timeOfDayAt(secondsSinceMidnight);
}

}  // namespace platform
