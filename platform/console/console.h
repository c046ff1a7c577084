#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/chance/random_generator.h"
#include "platform/console/terminal.h"
#include "platform/screen/screen_model.h"
#include "platform/sound/music.h"
#include "platform/sound/tone_queue.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"

namespace platform {

// The services the game is written against: the text screen and keyboard, tones and tunes,
// the generator. One Console exists for the whole run; its back ends are handed in.
class Console {
  public:
    // How long the display holds each scroll of the text area. A modern machine writes the
    // 1000 banners of a show's flood far faster than one frame; at this pace the flood, which
    // scrolls 119 to 143 times, lasts about one second, as the player is meant to see it.
    static constexpr Nanoseconds kScrollInterval = 7'000'000;

    Console(Terminal& terminal, Clock& clock, ToneSink& toneSink, TimeOfDaySource& timeOfDay);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Text screen.
    void clearScreen();
    void moveCursor(int row, int column);
    void setColour(int foreground);
    void setColour(int foreground, int background);
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void printNumber(std::int16_t value);
    void printNumberLine(std::int16_t value);

    // Keyboard.
    std::string readLine(std::string_view prompt);
    Key waitKey();
    [[noreturn]] void endProgram();

    // Sound.
    void tone(int frequencyHz, double ticks);
    void playTune(std::string_view musicString);

    // Chance.
    double randomFraction();
    void reseedFromClock();

    // Shows the screen model on the display now.
    void present();

    // Everything the console holds that a game goes on from: a replay keeps one where a game
    // begins, to take it up again there without playing what came before.
    struct Snapshot {
        ScreenModel screen;
        ToneQueue::Timeline tones;
        MusicState music;
        RandomGenerator generator;
        Nanoseconds scrollDeadline = 0;
        int scrollHolds = 0;
        bool lastWaitWasScrollHold = false;
    };
    Snapshot snapshot() const;
    void resume(const Snapshot& snapshot);

    const ScreenModel& screen() const { return screen_; }
    // How many scrolls of the text area the display has held since the start.
    int scrollHolds() const { return scrollHolds_; }
    RandomGenerator& generator() { return generator_; }
    Clock& clock() { return clock_; }

  private:
    void holdScroll();
    // Every wait for a key: the scene's own timeline ends there.
    Key waitForPlayer();

    Terminal& terminal_;
    Clock& clock_;
    TimeOfDaySource& timeOfDay_;
    ScreenModel screen_;
    ToneQueue toneQueue_;
    MusicState musicState_;
    RandomGenerator generator_;
    Nanoseconds scrollDeadline_ = 0;
    int scrollHolds_ = 0;
    bool lastWaitWasScrollHold_ = false;
};

// The list form of a number: a "-" or a blank, the digits, one blank.
std::string numberInListForm(std::int16_t value);

}  // namespace platform
