#pragma once

#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"

namespace platform::web {

// The page's monotonic clock (performance.now) as the game's time. The page holds it while its
// tab is hidden, as a terminal holds the game on Ctrl-Z, so every deadline on the tone timeline
// moves with the hold. A wait hands control back to the browser until its deadline.
class WebClock : public Clock {
  public:
    Nanoseconds now() override;
    void sleepUntil(Nanoseconds deadline) override;
};

// The browser's local time of day, read as the PC's clock would show it.
class WebTimeOfDay : public TimeOfDaySource {
  public:
    TimeOfDay now() override;
};

}  // namespace platform::web
