/*
 * Tracks a seek through a replay, either to a given key or over a number of stops. Waits and game
 * starts are reported here as the replay meets them; each notes its stops and tells whether the
 * seek has arrived. The caller ends the seek with finish.
 */
#include "session/replay_seek.h"

#include <algorithm>

namespace session {

void ReplaySeek::skipTo(platform::Nanoseconds deadline) {
    // Time never runs back, even for a deadline already past.
    time_ = std::max(time_, deadline);
}

void ReplaySeek::forwardTo(int target, int from, bool arrivePaused,
                           platform::Nanoseconds gameTime) {
    if (!underWay_) {
        time_ = gameTime;
        underWay_ = true;
    }
    target_ = target;
    from_ = from;
    arrivePaused_ = arrivePaused;
    if (target == kNextStop) {
        stopsLeft_ = 1;
    }
}

int ReplaySeek::keyGoneTo(int here) const {
    return underWay_ && target_ != kNextStop && target_ > 0 ? target_ : here;
}

bool ReplaySeek::arrivesAtTheWaitFor(int key, bool whereATurnBegins) {
    // A game's first wait is a stop even where no turn begins.
    const bool stop = firstWaitOfGame_ || whereATurnBegins || stops_.at(key);
    firstWaitOfGame_ = false;
    if (stop) {
        stops_.note(key);
    }
    // Only stops beyond from_ count. Seeking two stops from key 5 with stops at 8 and 12, key 8
    // moves from_ to 8 and key 12 arrives.
    if (forTheNextStops() && key > from_ && stop) {
        return passesAStop(key);
    }
    return underWay_ && key == target_;
}

bool ReplaySeek::passedTheEndScreensStop(int keysTaken) {
    firstWaitOfGame_ = true;
    const bool newStop = keysTaken > 0 && stops_.note(keysTaken);
    if (!newStop || !forTheNextStops() || keysTaken <= from_) {
        return false;
    }
    // The count stays at 1 here, as the stop is already behind.
    if (stopsLeft_ == 1) {
        return true;
    }
    // Not the last stop asked for: passed on the way, as one met at a wait.
    passesAStop(keysTaken);
    return false;
}

bool ReplaySeek::passesAStop(int key) {
    if (--stopsLeft_ > 0) {
        from_ = key;
        return false;
    }
    return true;
}

void ReplaySeek::playAgainTo(int target, bool arrivePaused, platform::Nanoseconds fromGameTime) {
    firstWaitOfGame_ = false;
    // A target of 0 or less replays with no seek under way.
    underWay_ = target > 0;
    target_ = target;
    from_ = 0;
    arrivePaused_ = arrivePaused;
    time_ = fromGameTime;
}

}  // namespace session
