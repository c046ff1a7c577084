#pragma once

#include <cstdint>

namespace platform {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;
// The tone queue times everything in sub-ticks of 1/400 s.
inline constexpr Nanoseconds kNanosecondsPerSubTick = kNanosecondsPerSecond / 400;
inline constexpr int kSubTicksPerTick = 22;

// A monotonic clock that the game can wait on. In play it is the system's; in tests a virtual
// one whose waits advance time at once.
class Clock {
  public:
    virtual ~Clock() = default;
    // Time since an arbitrary fixed origin; never goes back.
    virtual Nanoseconds now() = 0;
    // Returns once now() has reached the deadline (at once if it already has).
    virtual void sleepUntil(Nanoseconds deadline) = 0;
    // While the game is held (suspended, or its terminal too small) its time stands still, and
    // on release goes on from where it stood. See GameHold, the one caller.
    virtual void hold() {}
    virtual void release() {}
};

}  // namespace platform
