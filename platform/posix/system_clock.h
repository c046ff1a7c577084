#pragma once

#include <atomic>
#include <functional>

#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"

namespace platform {

// The system's monotonic clock, as the game's time. Waits sleep to an absolute deadline, so
// that lateness never adds up from one wait to the next. The game's time can be held (the
// game suspended, or the terminal too small to play in) and released: it then goes on from
// where it stood, and every deadline on the tone timeline moves with it.
class SystemClock : public Clock {
  public:
    Nanoseconds now() override;
    void sleepUntil(Nanoseconds deadline) override;

    void hold() override;
    void release() override;
    // Called when a signal interrupts a wait, before the wait goes on.
    void setInterruptHandler(std::function<void()> handler) { onInterrupt_ = std::move(handler); }

  private:
    static Nanoseconds monotonicNow();

    // The sound thread reads the clock too, so its state is atomic.
    std::atomic<Nanoseconds> offset_ = 0;  // the time the game has been held, in all
    std::atomic<Nanoseconds> heldAt_ = 0;
    std::atomic<int> holdDepth_ = 0;
    std::function<void()> onInterrupt_;
};

// The local time of day, read as the PC's clock would show it.
class SystemTimeOfDay : public TimeOfDaySource {
  public:
    TimeOfDay now() override;
};

}  // namespace platform
