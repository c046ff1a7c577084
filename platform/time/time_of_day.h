#pragma once

#include <cstdint>

namespace platform {

// The PC's time of day: it advances in clock ticks, 1193180 / 65536 (about 18.2) a second, and
// is read with hundredths of a second.
struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;

    // Seconds since midnight as the single-precision real that the reseed mixes in.
    float secondsSinceMidnight() const;
    bool operator==(const TimeOfDay&) const = default;
};

inline constexpr double kClockTicksPerSecond = 1193180.0 / 65536.0;
inline constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

// A reading as hundredths of a second since midnight, the one number a game code keeps of it,
// and back: a number from 0 to a day's hundredths less one gives the reading it came from.
std::int64_t hundredthsSinceMidnight(const TimeOfDay& reading);
TimeOfDay timeOfDayFromHundredths(std::int64_t hundredths);

// The reading the PC clock gives at this real moment: the moment is cut down to the last whole
// clock tick, and that tick's time is read to the hundredth.
TimeOfDay timeOfDayAt(double realSecondsSinceMidnight);

// Where the time of day comes from: the wall clock in play, anything a test likes.
class TimeOfDaySource {
  public:
    virtual ~TimeOfDaySource() = default;
    // The current reading of the time of day.
    virtual TimeOfDay now() = 0;
};

}  // namespace platform
