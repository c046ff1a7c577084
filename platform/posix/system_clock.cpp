/*
 * Gives the game a clock that can stand still, by subtracting from the monotonic clock the total
 * time spent held. sleepUntil takes deadlines in that game time and converts them for the kernel.
 * Holds nest, and only the outermost pair changes the stored times.
 */
#include "platform/posix/system_clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

Nanoseconds SystemClock::monotonicNow() {
    timespec reading{};
    clock_gettime(CLOCK_MONOTONIC, &reading);
    return static_cast<Nanoseconds>(reading.tv_sec) * kNanosecondsPerSecond + reading.tv_nsec;
}

Nanoseconds SystemClock::now() {
    return holdDepth_ > 0 ? heldAt_.load() : monotonicNow() - offset_.load();
}

// Only the game's thread holds and releases; the order of the stores keeps a reading from
// the sound thread from ever seeing the time jump.
void SystemClock::hold() {
    if (holdDepth_ == 0) {
        heldAt_ = monotonicNow() - offset_;
    }
    ++holdDepth_;
}

void SystemClock::release() {
    if (holdDepth_ == 1) {
        // Held at monotonic 100 with offset 20, the game stands at 80; released at 150, the offset
        // becomes 70 and the game goes on from 80.
        offset_ = monotonicNow() - heldAt_;
    }
    if (holdDepth_ > 0) {
        --holdDepth_;
    }
}

void SystemClock::sleepUntil(Nanoseconds deadline) {
    while (now() < deadline) {
        // Worked out afresh on each pass, as a hold and release during the interrupt handler moves
        // the deadline.
        const Nanoseconds monotonicDeadline = deadline + offset_;
        timespec until{};
        until.tv_sec = static_cast<time_t>(monotonicDeadline / kNanosecondsPerSecond);
        until.tv_nsec = static_cast<long>(monotonicDeadline % kNanosecondsPerSecond);
        // clock_nanosleep returns its error instead of setting errno.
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
