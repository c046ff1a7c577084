/*
 * Joins the screen model, terminal, clock, tone queue and generator into the calls the game makes.
 * Printing changes only the screen model; the display catches up when a wait begins or a scroll is
 * held. Waits for keys, tones and scrolls all report to the tone queue or come from it, so that
 * sound and picture share one timeline. lastWaitWasScrollHold_ records which kind of wait came
 * last, which decides whether scrolls belong together.
 */
#include "platform/console/console.h"

#include <algorithm>

#include "platform/base/program_end.h"
#include "platform/keys/line_input.h"

namespace platform {

Console::Console(Terminal& terminal, Clock& clock, ToneSink& toneSink, TimeOfDaySource& timeOfDay)
    : terminal_(terminal), clock_(clock), timeOfDay_(timeOfDay), toneQueue_(clock, toneSink) {
    // Both callbacks capture this, so they hold only while the console stays at one address; it
    // cannot be copied.
    screen_.setScrollObserver([this] { holdScroll(); });
    toneQueue_.setBeforeWait([this] {
        present();
        lastWaitWasScrollHold_ = false;
    });
}

void Console::clearScreen() {
    screen_.clear();
}
void Console::moveCursor(int row, int column) {
    screen_.moveCursor(row, column);
}
void Console::setColour(int foreground) {
    screen_.setForeground(foreground);
}
void Console::setColour(int foreground, int background) {
    screen_.setColours(foreground, background);
}
void Console::printText(std::string_view text) {
    screen_.writeText(text);
}

void Console::printLine(std::string_view text) {
    screen_.writeText(text);
    screen_.newLine();
}

std::string numberInListForm(std::int16_t value) {
    // Widened to int before negating, since 32768 does not fit in 16 bits: -32768 gives "-32768 ".
    const std::string digits = std::to_string(value < 0 ? -static_cast<int>(value) : value);
    return (value < 0 ? "-" : " ") + digits + " ";
}

void Console::printNumber(std::int16_t value) {
    screen_.writeText(numberInListForm(value));
}
void Console::printNumberLine(std::int16_t value) {
    printLine(numberInListForm(value));
}

std::string Console::readLine(std::string_view prompt) {
    LineInput input(screen_, [this] {
        present();
        return waitForPlayer();
    });
    return input.read(prompt);
}

Console::Snapshot Console::snapshot() const {
    return {screen_,         toneQueue_.timeline(), musicState_,           generator_,
            scrollDeadline_, scrollHolds_,          lastWaitWasScrollHold_};
}

// Restores state only; nothing is drawn until the next present().
void Console::resume(const Snapshot& snapshot) {
    // The screen's own scroll observer stays: a copy never brings one.
    screen_ = snapshot.screen;
    toneQueue_.resumeTimeline(snapshot.tones);
    musicState_ = snapshot.music;
    generator_ = snapshot.generator;
    scrollDeadline_ = snapshot.scrollDeadline;
    scrollHolds_ = snapshot.scrollHolds;
    lastWaitWasScrollHold_ = snapshot.lastWaitWasScrollHold;
}

Key Console::waitKey() {
    present();
    return waitForPlayer();
}

// Does not present; both callers do so first, so the player sees the current screen while the game
// waits.
Key Console::waitForPlayer() {
    lastWaitWasScrollHold_ = false;
    toneQueue_.waitedForPlayer();
    return terminal_.waitForKey();
}

void Console::endProgram() {
    throw ProgramEnd();
}

void Console::tone(int frequencyHz, double ticks) {
    toneQueue_.tone(frequencyHz, ticks);
}

void Console::playTune(std::string_view musicString) {
    for (const MusicEvent& event : parseMusic(musicString, musicState_)) {
        toneQueue_.queue(event.frequencyHz, event.durationSubTicks);
    }
    // Read after parsing, once the string's events are queued. In the foreground the call returns
    // when the queue has drained, otherwise at once with the tune still queued.
    if (musicState_.foreground) {
        toneQueue_.waitUntilDrained();
    }
}

double Console::randomFraction() {
    return generator_.randomFraction();
}

void Console::reseedFromClock() {
    generator_.reseed(timeOfDay_.now().secondsSinceMidnight());
}

void Console::present() {
    terminal_.present(screen_);
}

void Console::holdScroll() {
    ++scrollHolds_;
    present();
    // Absolute deadlines, so that a flood keeps its length however late a wake-up comes: a
    // scroll right after the last hold, or soon after its end, is the same flood. Only a scroll
    // long after the last one, with another wait between, starts a new flood from now.
    const Nanoseconds now = clock_.now();
    // With a deadline at 100 ms, a scroll at 105 ms is the same flood and is held until 107 ms;
    // one at 120 ms after another wait is held until 127 ms.
    const bool sameFlood = lastWaitWasScrollHold_ || now <= scrollDeadline_ + kScrollInterval;
    scrollDeadline_ = (sameFlood ? scrollDeadline_ : now) + kScrollInterval;
    clock_.sleepUntil(scrollDeadline_);
    lastWaitWasScrollHold_ = true;
    // The tone queue is told the deadline, not the actual wake-up time, so a late wake-up does not
    // shift its timeline.
    toneQueue_.waitedUntil(scrollDeadline_);
}

}  // namespace platform
