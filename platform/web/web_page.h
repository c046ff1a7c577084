#pragma once

// The calls from the game's side of the web edition into the page script
// (editions/web/page/kazootron-page.js and its modules), which own the canvas, the keyboard,
// the page's clock and WebAudio. Only the web back ends include this.

#include <cstddef>
#include <cstdint>

#include "platform/web/sample_output.h"

namespace platform::web {

// How a changed cell is packed into one word for the page: each field's lowest bit and its
// width. The page is handed this layout with its tables and unpacks every cell by it.
struct CellField {
    int shift;
    int bits;
};
struct CellLayout {
    CellField place;  // row x 80 + column, from 0
    CellField code;
    CellField foreground;  // 16 and up blink
    CellField background;
};
inline constexpr CellLayout kCellLayout{{0, 11}, {11, 8}, {19, 5}, {24, 4}};

// A changed cell for the page: its place (row x 80 + column, from 0), code, foreground and
// background, packed into one word.
std::uint32_t packCell(int index, std::uint8_t code, std::uint8_t foreground,
                       std::uint8_t background);

// The largest recording file the edition's reader takes, which the page refuses before even
// reading a larger one. (A game link is read by the game alone, whole.)
struct PageReadLimits {
    std::size_t largestRecordingBytes;
};

// Hands the page what it must know as the program does: the screen's size and the rows that
// scroll, the code page 437 table and the palette, so that it draws and reports the screen with
// the same ones as the terminal; the layout of a packed cell; the bits of what became of a key
// handed over; and what the edition reads at most.
void sendTables(const PageReadLimits& limits);
void drawCells(const std::uint32_t* cells, std::size_t count);
// Moves rows 1-24 up on the canvas as they stand; the rows brought in are drawn afterwards.
void scrollTextArea(int rows);
// The caret, drawn in the colour the next character will be written in.
void showCursor(int row, int column, bool visible, int foreground);

// Hands control back to the browser until the page has typed a key into the page's keyboard
// (web_keyboard.h).
void waitForTypedKey();

double pageClockMilliseconds();
void sleepUntilPageClockMilliseconds(double deadline);
double localSecondsSinceMidnight();

// Sound: the page schedules each buffer at its sample frame on the audio clock, live or into
// an offline rendering.
int soundSampleRateHz();

class PageSampleOutput : public SampleOutput {
  public:
    enum class Target { live = 0, offline = 1 };
    explicit PageSampleOutput(Target target) : target_(target) {}

    void beginRun(Nanoseconds originClockTime) override;
    void play(std::int64_t firstSample, const float* samples, std::size_t count) override;
    void stopAt(std::int64_t sample) override;
    void flushAt(Nanoseconds clockTime) override;

  private:
    Target target_;
};

// The end of the game, or its failure, shown under the screen.
void reportEnded();
void reportFailure(const char* message);
// The end of a replay: its last picture stays, and this line goes under the screen.
void reportReplayEnded(const char* line);

}  // namespace platform::web
