#pragma once

#include <functional>
#include <string>

#include "app/game_session.h"
#include "platform/console/console.h"
#include "platform/recording/recording_format.h"

namespace app {

// Plays as runInTerminal does, writing everything the game reads from outside to a new
// recording file at `path` as it goes. Returns the exit status: 2 if the file cannot be made,
// 1 if writing to it failed during the game.
int recordInTerminal(const Options& options, const std::string& path,
                     const std::string& gameVersion,
                     const std::function<void(platform::Console&)>& play);

// Plays a recorded game back on the real terminal, `speed` times as fast (sound muted above 1),
// and stops on its last picture until the player presses a key.
int replayInTerminal(const Options& options, const std::string& path,
                     const platform::Recording& recording, int speed,
                     const std::function<void(platform::Console&)>& play);

}  // namespace app
