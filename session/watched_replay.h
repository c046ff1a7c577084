#pragma once

#include "session/ending.h"
#include "session/session.h"

namespace session {

// A replay under the watcher's keys (see watching.h; `backEnds.watcher` is the watcher):
// played on a clock of its own that the watcher pauses, speeds up and slows down. Going back
// plays the game again from the last game start kept before the key wanted, silent, without
// drawing and at once, up to that key, and shows that screen; so does a step forward, from
// where the replay stands. Ends as a replay ends, or when the watcher leaves.
Ending watchReplay(const Replay& replay, const BackEnds& backEnds, const Session::Game& game);

}  // namespace session
