#pragma once

// One session of the game, the same in both editions: a game played (and recorded, when the
// edition keeps a recording), or a recorded game replayed; how each comes to its end, and how
// that end is worded. The editions set up their own back ends around it and show its ending in
// their own way.

#include <functional>
#include <string>
#include <variant>

#include "platform/console/console.h"
#include "platform/console/terminal.h"
#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"
#include "recording/recording_format.h"
#include "session/ending.h"
#include "session/notices.h"
#include "session/recording_keeper.h"
#include "session/watching.h"

namespace session {

// The back ends the session is played on, as the edition has set them up.
struct BackEnds {
    platform::Terminal* terminal = nullptr;
    platform::Clock* clock = nullptr;
    platform::ToneSink* sound = nullptr;
    platform::TimeOfDaySource* timeOfDay = nullptr;
    // The watcher's keys and the line that says where a replay stands (see watching.h); none
    // for a replay that plays straight through, ignoring the keyboard. A game played has no use
    // for it.
    Watcher* watcher = nullptr;
};

struct ReplaySettings {
    // How many times as fast as it was played: a tone sped up would be another pitch, so a
    // replay faster than 1 is a silent one.
    int speed = 1;
    // Puts aside what the player typed meanwhile, before each recorded key is given.
    std::function<void()> ignorePlayersKeys;
    // Where the line that ends the replay goes, below its last picture, after which the
    // player's next key leaves. None: the edition shows the line its own way and waits for
    // nothing.
    std::function<int()> endLineRow;
};

// A game played, recorded into `keeper` as it is played if there is one; `recordingName` (fit
// to show) names the recording when the keeper stops keeping it.
struct Play {
    RecordingKeeper* keeper = nullptr;
    std::string recordingName;
    platform::RecordingHeader header;
};

// A recording replayed in place of a game; `name` (fit to show) names it in messages.
struct Replay {
    platform::Recording recording;
    std::string name;
    ReplaySettings settings;
};

using PlayOrReplay = std::variant<Play, Replay>;

inline bool isReplay(const PlayOrReplay& what) {
    return std::holds_alternative<Replay>(what);
}
// Whether the session's tones are to be heard (not in a fast replay), so that an edition need
// not open a sound device for nothing.
bool playsSound(const PlayOrReplay& what);

// The whole game, from the title to the player's QUIT; `battleDecided` is told as each battle
// is decided, before its end screen.
void playTheGame(platform::Console& console, std::function<void()> battleDecided = {});

class Session {
  public:
    // What is played, or replayed, on the session's console.
    using Game = std::function<void(platform::Console&)>;
    explicit Session(Game game = [](platform::Console& console) { playTheGame(console); });

    // What is to be said however the session ends; an edition adds its own and is told of each.
    Notices& notices() { return notices_; }

    // Plays or replays until the game, the recording or the replay ends, however it ends, and
    // says how.
    Ending run(const BackEnds& backEnds, const PlayOrReplay& what);

  private:
    Ending playAndRecord(const BackEnds& backEnds, const Play& play);
    Ending replayStraight(const BackEnds& backEnds, const Replay& replay);

    Game game_;
    Notices notices_;
};

}  // namespace session
