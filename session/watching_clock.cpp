/*
 * Scales the edition time elapsed since a pair of anchors into game time, and back. Jumps, resumes
 * and speed changes while playing reset both anchors together. During a pause pausedAt_ answers
 * instead.
 */
#include "session/watching_clock.h"

namespace session {

platform::Nanoseconds WatchingClock::now() {
    if (paused_) {
        return pausedAt_;
    }
    return anchorGame_ + (edition_.now() - anchorEdition_) * speed_.times / speed_.parts;
}

platform::Nanoseconds WatchingClock::editionMomentOf(platform::Nanoseconds gameMoment) const {
    // Rounding up ensures now() has reached the moment: 10 ahead at speed 4/1 gives 3, where now()
    // reads 12, not 8.
    return anchorEdition_ +
           ((gameMoment - anchorGame_) * speed_.parts + speed_.times - 1) / speed_.times;
}

void WatchingClock::goOnFrom(platform::Nanoseconds gameMoment) {
    anchorGame_ = gameMoment;
    anchorEdition_ = edition_.now();
    if (paused_) {
        pausedAt_ = gameMoment;
    }
}

void WatchingClock::restart() {
    setPaused(false);
    anchorGame_ = 0;
    anchorEdition_ = edition_.now();
}

void WatchingClock::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    if (paused) {
        // Read before paused_ is set, or now() would return the previous pausedAt_.
        pausedAt_ = now();
        paused_ = true;
        edition_.hold();
        sound_.pause();
    } else {
        edition_.release();
        sound_.resume();
        anchorGame_ = pausedAt_;
        anchorEdition_ = edition_.now();
        paused_ = false;
    }
}

void WatchingClock::changeSpeed(const ReplaySpeed& speed) {
    if (speed == speed_) {
        return;
    }
    if (speed_.isRealTime()) {
        sound_.stopAt(edition_.now());
    }
    if (!paused_) {
        // Anchored while speed_ is still the old one, or time already played would be rescaled.
        anchorGame_ = now();
        anchorEdition_ = edition_.now();
    }
    speed_ = speed;
}

}  // namespace session
