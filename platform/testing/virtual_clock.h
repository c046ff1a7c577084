#pragma once

#include "platform/time/clock.h"

namespace platform::testing {

// A clock whose waits take no real time: sleeping moves time straight to the deadline. While
// held, time that passes outside the game (advance) does not count.
class VirtualClock : public Clock {
  public:
    Nanoseconds now() override { return now_; }
    void sleepUntil(Nanoseconds deadline) override {
        if (deadline > now_) {
            now_ = deadline;
        }
    }
    void advance(Nanoseconds by) {
        if (!held_) {
            now_ += by;
        }
    }
    void hold() override { held_ = true; }
    void release() override { held_ = false; }
    bool held() const { return held_; }

  private:
    Nanoseconds now_ = 0;
    bool held_ = false;
};

}  // namespace platform::testing
