#pragma once

// The calls from the game's side of the web edition into the page script
// (platform/web/page/kazootron.js), which owns the canvas, the keyboard, the page's clock and
// WebAudio. Only the web back ends include this.

#include <cstddef>
#include <cstdint>

namespace platform::web {

// A changed cell for the page: its place (row x 80 + column, from 0), code, foreground and
// background, packed into one word.
std::uint32_t packCell(int index, std::uint8_t code, std::uint8_t foreground,
                       std::uint8_t background);

// Hands the page the code page 437 table and the palette, so that it draws and reports the
// screen with the same ones as the terminal.
void sendGlyphTableAndPalette();
void drawCells(const std::uint32_t* cells, std::size_t count);
void showCursor(int row, int column, bool visible);

// A key as the page encodes it: up to two bytes and the length.
int waitForEncodedKey();

double pageClockMilliseconds();
void sleepUntilPageClockMilliseconds(double deadline);
double localSecondsSinceMidnight();

// Sound. The page schedules each buffer at its sample frame on the audio clock; `target` 0 is
// the page's live output, 1 an offline rendering.
int soundSampleRateHz();
void soundBeginRun(int target, double originMilliseconds);
void soundPlaySamples(int target, std::int64_t firstSample, const float* samples,
                      std::size_t count);
void soundStopAt(int target, std::int64_t sample);
void soundFlushAt(double clockMilliseconds);

// The end of the game, or its failure, shown under the screen.
void reportEnded();
void reportFailure(const char* message);

}  // namespace platform::web
