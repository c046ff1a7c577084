#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/console/terminal.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"
#include "recording/recording_format.h"

namespace platform {

// Thrown when the game asks for a key or a time of day past the end of the recording: the
// replay is over, with the game standing where the recorded one stopped.
class RecordingEnded {};

// Thrown when the game asks for a key where the recording holds a time of day, or the other
// way round: this game went another way than the recorded one (another version made it).
class ReplayDiverged : public RecordingLineFault {
  public:
    using RecordingLineFault::RecordingLineFault;
};

// Hands a recorded game's keys and time-of-day readings back in their order, each key at its
// moment on the game's clock, counted from when the replayer was made.
class GameReplayer {
  public:
    GameReplayer(const Recording& recording, Clock& clock);

    // Waits until the next key's moment and returns it.
    Key nextKey();
    TimeOfDay nextTimeOfDay();

    int keysReplayed() const { return keysReplayed_; }

    // How far the replay has come: a replay taken up again from here goes on as this one does.
    struct Position {
        std::size_t nextEvent = 0;
        int keysReplayed = 0;
    };
    Position position() const { return {nextEvent_, keysReplayed_}; }
    void resumeAt(const Position& position) {
        nextEvent_ = position.nextEvent;
        keysReplayed_ = position.keysReplayed;
    }
    // The clock's time since the start at the recording's last key.
    Nanoseconds lastKeyTime() const { return lastKeyTime_; }
    // How many keys in how long, and where the recording was cut short if it was: the
    // replay's last words in every edition.
    std::string endSummary() const;
    // The line the recording was cut short at, or 0.
    int cutShortLine() const { return recording_.cutShortLine; }

  private:
    RecordedEvent take(bool wantKey);

    const Recording& recording_;
    Clock& clock_;
    Nanoseconds start_;
    std::size_t nextEvent_ = 0;
    int keysReplayed_ = 0;
    Nanoseconds lastKeyTime_ = 0;
};

// The game's screen goes to the display as usual; its keys come from the recording. The
// player's own keys are put aside by `ignorePlayersKeys` before each recorded key is given.
class ReplayTerminal : public Terminal {
  public:
    ReplayTerminal(Terminal& display, GameReplayer& replayer,
                   std::function<void()> ignorePlayersKeys = {})
        : display_(display),
          replayer_(replayer),
          ignorePlayersKeys_(std::move(ignorePlayersKeys)) {}

    void present(const ScreenModel& screen) override { display_.present(screen); }
    Key waitForKey() override;

    // The end of the replay: the last picture stays, a line on `row` says the recording is
    // over, and the player's next key leaves. Row 25 is below the picture; a display that
    // shows only 24 rows has the line over the picture's last row instead.
    void stopAtEnd(const ScreenModel& lastPicture, int row = ScreenModel::kRows);

  private:
    Terminal& display_;
    GameReplayer& replayer_;
    std::function<void()> ignorePlayersKeys_;
};

// The line that stands below the last picture when a replay is over.
std::string endOfRecordingLine(int keys, Nanoseconds playTime, int cutShortLine = 0);
// Its first sentence, how many keys in how long (and the line where the recording was cut
// short, if it was), for an edition that leaves in its own way.
std::string endOfRecordingSummary(int keys, Nanoseconds playTime, int cutShortLine = 0);

class ReplayTimeOfDay : public TimeOfDaySource {
  public:
    explicit ReplayTimeOfDay(GameReplayer& replayer) : replayer_(replayer) {}
    TimeOfDay now() override { return replayer_.nextTimeOfDay(); }

  private:
    GameReplayer& replayer_;
};

}  // namespace platform
