#pragma once

#include "platform/time/clock.h"

namespace platform {

// Another clock run a whole number of times faster, from the moment this one was made: a
// replay played at that speed runs every wait of the game, tones and scrolls included, that
// much sooner.
class ScaledClock : public Clock {
  public:
    ScaledClock(Clock& base, int speed) : base_(base), speed_(speed), origin_(base.now()) {}

    Nanoseconds now() override { return (base_.now() - origin_) * speed_; }
    void sleepUntil(Nanoseconds deadline) override {
        // Rounded up, so that a wait never ends before its deadline on this clock.
        base_.sleepUntil(origin_ + (deadline + speed_ - 1) / speed_);
    }

  private:
    Clock& base_;
    Nanoseconds speed_;
    Nanoseconds origin_;
};

}  // namespace platform
