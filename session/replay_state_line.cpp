/*
 * Keeps only the newest state between showings: an update held back by the interval is overwritten
 * by the next one, not queued.
 */
#include "session/replay_state_line.h"

namespace session {

void ReplayStateLine::update(const WatchState& state) {
    pending_ = state;
    somethingPending_ = true;
    if (pending_.paused != shown_.paused || pending_.ended != shown_.ended ||
        !(pending_.speed == shown_.speed) || edition_.now() - shownAt_ >= kInterval) {
        showWhatChanged();
    }
}

void ReplayStateLine::showWhatChanged() {
    if (!somethingPending_) {
        return;
    }
    somethingPending_ = false;
    // Later updates are compared with this copy, so it changes only when the line is shown.
    shown_ = pending_;
    shownAt_ = edition_.now();
    watcher_.showState(shown_);
}

}  // namespace session
