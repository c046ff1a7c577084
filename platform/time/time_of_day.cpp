/*
 * Turns a moment of the day into what the PC's clock would read, and a reading into seconds or
 * hundredths and back; timeOfDayAt works in whole hundredths and leaves the split into fields to
 * timeOfDayFromHundredths.
 */
#include "platform/time/time_of_day.h"

#include <cmath>

namespace platform {

float TimeOfDay::secondsSinceMidnight() const {
    const double whole = (hours * 60.0 + minutes) * 60.0 + seconds;
    return static_cast<float>(whole + hundredths / 100.0);
}

TimeOfDay timeOfDayAt(double realSecondsSinceMidnight) {
    // At 1.0 s the 18.2 ticks are cut down to 18, which stand for 0.9887 s, so the reading is
    // 0:00:00.98.
    const double ticks = std::floor(realSecondsSinceMidnight * kClockTicksPerSecond);
    const double tickSeconds = ticks / kClockTicksPerSecond;
    // Adding a hair before truncating keeps a tick that lands on a hundredth from reading one
    // hundredth early through floating-point error.
    const auto totalHundredths = static_cast<std::int64_t>(std::floor(tickSeconds * 100.0 + 1e-6));
    // A moment past midnight wraps round to the new day, which keeps the hours below 24.
    return timeOfDayFromHundredths(totalHundredths % kHundredthsPerDay);
}

std::int64_t hundredthsSinceMidnight(const TimeOfDay& reading) {
    return ((reading.hours * 60LL + reading.minutes) * 60 + reading.seconds) * 100 +
           reading.hundredths;
}

TimeOfDay timeOfDayFromHundredths(std::int64_t hundredths) {
    const std::int64_t totalSeconds = hundredths / 100;
    TimeOfDay reading;
    reading.hours = static_cast<int>(totalSeconds / 3600);
    reading.minutes = static_cast<int>(totalSeconds / 60 % 60);
    reading.seconds = static_cast<int>(totalSeconds % 60);
    reading.hundredths = static_cast<int>(hundredths % 100);
    return reading;
}

}  // namespace platform
