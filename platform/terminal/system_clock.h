#pragma once

#include "platform/clock.h"
#include "platform/time_of_day.h"

namespace platform {

// The system's monotonic clock; waits sleep to an absolute deadline, so that lateness never
// adds up from one wait to the next.
class SystemClock : public Clock {
public:
    Nanoseconds now() override;
    void sleepUntil(Nanoseconds deadline) override;
};

// The local time of day, read as the PC's clock would show it.
class SystemTimeOfDay : public TimeOfDaySource {
public:
    TimeOfDay now() override;
};

}  // namespace platform
