#pragma once

// Whole games recorded and replayed on the test back end, with what the game showed at every
// key it waited for, so that a recording and its replay can be compared screen for screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "platform/console/terminal.h"
#include "platform/screen/screen_model.h"
#include "platform/testing/tone_log.h"
#include "platform/time/clock.h"
#include "recording/game_recorder.h"
#include "recording/recording_format.h"
#include "support/screen_digest.h"

namespace testsupport {

// A recording kept in memory, line by line.
class RecordingText : public platform::RecordingSink {
  public:
    void writeLine(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;

  private:
    std::vector<std::string> lines_;
};

// The game as it stood when it began to wait for a key.
struct KeyWait {
    platform::ScreenModel screen;  // what it had presented
    std::size_t tonesPlaced = 0;   // how many tones it had put on the timeline by then
    platform::Nanoseconds clock = 0;
    game::GameState state;  // the game's own record at that moment
    // The screens presented since the previous wait, each one that differs from the one before
    // it: every frame of a show's animation, not only its last picture.
    int framesShown = 0;
    Digest frames;
};

struct PlayedGame {
    std::vector<KeyWait> waits;  // every wait for a key, the last one, never answered, included
    platform::ScreenModel finalScreen;
    std::vector<platform::testing::LoggedTone> tones;
    bool endedByTheGame = false;  // QUIT or EXIT, rather than running out of keys
};

// Who presses the keys: the next key, seeing the screen the game presented as it began to
// wait; nothing to stop playing.
using Player = std::function<std::optional<platform::Key>(const platform::ScreenModel& shown)>;
// These keys one after another.
Player pressing(const std::vector<platform::Key>& keys);
// Names and colours a bean, presses Space at every other wait until the next game's name
// prompt, and types QUIT there.
Player wholeGameThenQuit(const std::string& name, const std::string& colour);

// A game played from the title screen at this time of day, each key pressed after thinking for
// `thinkingTime`, everything it read recorded into `recording`.
PlayedGame recordGame(double startSecondsSinceMidnight, Player player,
                      platform::Nanoseconds thinkingTime, RecordingText& recording);

// The recorded game played back from its start to the end of the recording.
PlayedGame replayGame(const platform::Recording& recording);

// A recording of `games` whole games of Bob's, and the QUIT at the next title: a long
// recording to watch.
platform::Recording gamesRecorded(int games);

// Each byte of the text as a key, then Enter.
std::vector<platform::Key> typed(std::string_view line);

}  // namespace testsupport
