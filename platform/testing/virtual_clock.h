#pragma once

#include "platform/clock.h"

namespace platform::testing {

// A clock whose waits take no real time: sleeping moves time straight to the deadline.
class VirtualClock : public Clock {
  public:
    Nanoseconds now() override { return now_; }
    void sleepUntil(Nanoseconds deadline) override {
        if (deadline > now_) {
            now_ = deadline;
        }
    }
    void advance(Nanoseconds by) { now_ += by; }

  private:
    Nanoseconds now_ = 0;
};

}  // namespace platform::testing
