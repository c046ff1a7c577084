#include "platform/time/time_of_day.h"

#include <cmath>

namespace platform {

float TimeOfDay::secondsSinceMidnight() const {
    const double whole = (hours * 60.0 + minutes) * 60.0 + seconds;
    return static_cast<float>(whole + hundredths / 100.0);
}

TimeOfDay timeOfDayAt(double realSecondsSinceMidnight) {
    const double ticks = std::floor(realSecondsSinceMidnight * kClockTicksPerSecond);
    const double tickSeconds = ticks / kClockTicksPerSecond;
    // Adding a hair before truncating keeps a tick that lands on a hundredth from reading one
    // hundredth early through floating-point error.
    auto totalHundredths = static_cast<std::int64_t>(std::floor(tickSeconds * 100.0 + 1e-6));
    totalHundredths %= 24LL * 60 * 60 * 100;
    TimeOfDay reading;
    reading.hundredths = static_cast<int>(totalHundredths % 100);
    const std::int64_t totalSeconds = totalHundredths / 100;
    reading.seconds = static_cast<int>(totalSeconds % 60);
    reading.minutes = static_cast<int>((totalSeconds / 60) % 60);
    reading.hours = static_cast<int>(totalSeconds / 3600);
    return reading;
}

}  // namespace platform
