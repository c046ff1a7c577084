#pragma once

#include "platform/testing/virtual_clock.h"
#include "platform/time/time_of_day.h"

namespace platform::testing {

// The time of day a test chooses, moving on with the virtual clock as the PC's clock would.
class VirtualTimeOfDay : public TimeOfDaySource {
  public:
    VirtualTimeOfDay(VirtualClock& clock, double startSecondsSinceMidnight)
        : clock_(clock), startSeconds_(startSecondsSinceMidnight) {}

    TimeOfDay now() override {
        return timeOfDayAt(startSeconds_ +
                           static_cast<double>(clock_.now()) / kNanosecondsPerSecond);
    }

  private:
    VirtualClock& clock_;
    double startSeconds_;
};

}  // namespace platform::testing
