#pragma once

#include <cstddef>
#include <vector>

#include "platform/console/console.h"
#include "platform/time/clock.h"
#include "recording/game_replayer.h"

namespace session {

// Where a game of a replay began: all that the rest of the replay goes on from.
struct GameStart {
    int keysTaken = 0;
    platform::Nanoseconds lastKeyTaken = 0;
    platform::Nanoseconds gameTime = 0;
    platform::GameReplayer::Position replayed;
    platform::Console::Snapshot console;
};

// The game starts a replay keeps to come back to, in order. Past `kMost` every other one is let
// go, and from then on only starts as far apart as those kept, so that what a long recording
// keeps stays within a few megabytes and still lies evenly through it.
class KeptGameStarts {
  public:
    static constexpr std::size_t kMost = 1024;

    // Whether a game start after `keysTaken` keys is to be kept.
    bool wanted(int keysTaken) const;
    void keep(GameStart start);
    // The last one from which the wait for key `key` is still to come; none before the first.
    const GameStart* lastBefore(int key) const;

  private:
    std::vector<GameStart> starts_;
    int spacing_ = 0;
};

}  // namespace session
