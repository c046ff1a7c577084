#pragma once

#include "platform/time/clock.h"
#include "session/watching.h"

namespace session {

// The watcher's line of where the replay stands, as it changes: shown at once when the replay
// pauses, plays on, ends or changes speed, and otherwise at most once in kInterval of the
// edition's time, since a replay that takes thousands of keys a second would spend its time and
// its terminal's on the line. What is left to show is shown before the watcher is waited for.
class ReplayStateLine {
  public:
    // The line is drawn at most this often while the replay plays on.
    static constexpr platform::Nanoseconds kInterval = 50'000'000;

    ReplayStateLine(Watcher& watcher, platform::Clock& edition)
        : watcher_(watcher), edition_(edition) {}

    void update(const WatchState& state);
    // Shows what has changed since the line was last shown, if anything has.
    void showWhatChanged();

  private:
    Watcher& watcher_;
    platform::Clock& edition_;
    WatchState pending_;
    WatchState shown_;
    bool somethingPending_ = false;
    platform::Nanoseconds shownAt_ = 0;
};

}  // namespace session
