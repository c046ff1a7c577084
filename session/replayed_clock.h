#pragma once

#include <functional>

#include "platform/time/clock.h"
#include "session/replay_seek.h"
#include "session/watching_clock.h"

namespace session {

// The game's clock in a replay being watched: the seek's time on the way to a key, the watching
// clock's otherwise. Its sleeps are the replay's, which wait for the watcher's keys meanwhile;
// a hold holds the edition's clock.
class ReplayedClock : public platform::Clock {
  public:
    using Sleep = std::function<void(platform::Nanoseconds deadline)>;
    ReplayedClock(WatchingClock& clock, const ReplaySeek& seek, platform::Clock& edition,
                  Sleep sleep)
        : clock_(clock), seek_(seek), edition_(edition), sleep_(std::move(sleep)) {}

    platform::Nanoseconds now() override { return seek_.underWay() ? seek_.time() : clock_.now(); }
    void sleepUntil(platform::Nanoseconds deadline) override { sleep_(deadline); }
    void hold() override { edition_.hold(); }
    void release() override { edition_.release(); }

  private:
    WatchingClock& clock_;
    const ReplaySeek& seek_;
    platform::Clock& edition_;
    Sleep sleep_;
};

}  // namespace session
