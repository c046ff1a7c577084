#pragma once

#include <string_view>

#include "platform/console/terminal.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"
#include "recording/recording_format.h"

namespace platform {

// Where the lines of a recording go as they are made: a file in the terminal edition.
class RecordingSink {
  public:
    virtual ~RecordingSink() = default;
    // Keeps one whole line, newline included, before returning, so that however the program
    // ends afterwards the line is not lost.
    virtual void writeLine(std::string_view line) = 0;
};

// Writes the recording of one game as it is played: the header at once, then each reading of
// the time of day and each key as the game takes it, timed on the game's clock from the moment
// the recorder was made.
class GameRecorder {
  public:
    GameRecorder(RecordingSink& sink, Clock& clock, const RecordingHeader& header);

    void timeOfDayRead(const TimeOfDay& reading);
    void keyTaken(const Key& key);

  private:
    RecordingSink& sink_;
    Clock& clock_;
    Nanoseconds start_;
};

// The player's terminal with every key the game takes recorded on its way.
class RecordingTerminal : public Terminal {
  public:
    RecordingTerminal(Terminal& player, GameRecorder& recorder)
        : player_(player), recorder_(recorder) {}

    void present(const ScreenModel& screen) override { player_.present(screen); }
    Key waitForKey() override;

  private:
    Terminal& player_;
    GameRecorder& recorder_;
};

// The time of day with every reading recorded.
class RecordingTimeOfDay : public TimeOfDaySource {
  public:
    RecordingTimeOfDay(TimeOfDaySource& source, GameRecorder& recorder)
        : source_(source), recorder_(recorder) {}

    TimeOfDay now() override;

  private:
    TimeOfDaySource& source_;
    GameRecorder& recorder_;
};

}  // namespace platform
