/*
 * Keeps a monotonic clock that can be held, and reads the local time of day. Clock time is the
 * system's monotonic reading less an offset. While holds are nested the time stays frozen, and the
 * last release sets the offset so that time goes on from the frozen value.
 */
#include "platform/terminal/system_clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

Nanoseconds SystemClock::monotonicNow() {
    timespec reading{};
    clock_gettime(CLOCK_MONOTONIC, &reading);
    return static_cast<Nanoseconds>(reading.tv_sec) * kNanosecondsPerSecond + reading.tv_nsec;
}

Nanoseconds SystemClock::now() {
    return holdDepth_ > 0 ? heldAt_ : monotonicNow() - offset_;
}

void SystemClock::hold() {
    if (holdDepth_++ == 0) {
        heldAt_ = monotonicNow() - offset_;
    }
}

void SystemClock::release() {
    if (holdDepth_ > 0 && --holdDepth_ == 0) {
        // Held at clock time 100 and released at monotonic 130, the offset becomes 30, so now()
        // resumes from 100.
        offset_ = monotonicNow() - heldAt_;
    }
}

void SystemClock::sleepUntil(Nanoseconds deadline) {
    while (now() < deadline) {
        // Worked out afresh on each pass, since a hold and release during the wait moves the
        // offset and with it the absolute deadline.
        const Nanoseconds monotonicDeadline = deadline + offset_;
        timespec until{};
        until.tv_sec = static_cast<time_t>(monotonicDeadline / kNanosecondsPerSecond);
        until.tv_nsec = static_cast<long>(monotonicDeadline % kNanosecondsPerSecond);
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR &&
            onInterrupt_) {
            onInterrupt_();
        }
    }
}

TimeOfDay SystemTimeOfDay::now() {
    timespec reading{};
    clock_gettime(CLOCK_REALTIME, &reading);
    tm local{};
    localtime_r(&reading.tv_sec, &local);
    const double secondsSinceMidnight =
        (local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec + reading.tv_nsec / 1e9;
    return timeOfDayAt(secondsSinceMidnight);
}

}  // namespace platform
