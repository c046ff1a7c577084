#pragma once

// One session of the game, the same in both editions: a game played (and recorded, when the
// edition keeps a recording), or a recorded game replayed; how each comes to its end, and how
// that end is worded. The editions set up their own back ends around it and show its ending in
// their own way.

#include <functional>
#include <optional>
#include <string>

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
    // The watcher's keys and the line that says where the replay stands (see watching.h);
    // none for a replay that plays straight through, ignoring the keyboard.
    Watcher* watcher = nullptr;
};

// The whole game, from the title to the player's QUIT; `battleDecided` is told as each battle
// is decided, before its end screen.
void playTheGame(platform::Console& console, std::function<void()> battleDecided = {});

class Session {
  public:
    using Play = std::function<void(platform::Console&)>;
    explicit Session(Play play = [](platform::Console& console) { playTheGame(console); });

    // Records the game into `keeper` as it is played; `name` (fit to show) names it when
    // the keeper fails.
    void recordInto(RecordingKeeper& keeper, std::string name,
                    const platform::RecordingHeader& header);
    // Replays this recording in place of a game; `name` (fit to show) names it in messages.
    void replay(platform::Recording recording, std::string name, ReplaySettings settings = {});

    // A replay is watched through this watcher's keys (see watching.h), if it is a replay.
    void watchWith(Watcher* watcher) { settings_.watcher = watcher; }

    bool replaying() const { return recording_.has_value(); }
    // Whether the session's tones are to be heard (not in a fast replay), so that an edition
    // need not open a sound device for nothing.
    bool playsSound() const { return !recording_ || settings_.speed <= 1; }
    Notices& notices() { return notices_; }

    // Plays until the game, the recording or the replay ends, however it ends, and says how.
    Ending run(const BackEnds& backEnds);

  private:
    Ending play(const BackEnds& backEnds);
    Ending replay(const BackEnds& backEnds);
    void noteWhetherTheRecordingStopped();

    Play play_;
    RecordingKeeper* keeper_ = nullptr;
    std::string recordingName_;
    platform::RecordingHeader header_;
    bool recordingStopped_ = false;
    std::optional<platform::Recording> recording_;
    std::string replayName_;
    ReplaySettings settings_;
    Notices notices_;
};

}  // namespace session
