#pragma once

#include <functional>
#include <string>

#include "platform/console/console.h"
#include "recording/recording_format.h"
#include "session/ending.h"
#include "session/session.h"

namespace session {

// A replay under the watcher's keys (see watching.h): played on a clock of its own that the
// watcher pauses, speeds up and slows down. Going back plays the game again from its start,
// silent, without drawing and at once, up to the key wanted, and shows that screen; so does a
// step forward, from where the replay stands. Ends as a replay ends, or when the watcher
// leaves.
Ending watchReplay(const platform::Recording& recording, const std::string& name,
                   const ReplaySettings& settings, const BackEnds& backEnds,
                   const std::function<void(platform::Console&)>& play);

}  // namespace session
