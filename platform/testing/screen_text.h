#pragma once

#include <string>

#include "platform/screen/screen_model.h"

namespace platform::testing {

// Rows of the screen as UTF-8 glyphs, one line per row, so that a failing test shows the
// picture. Rows are 1-based and inclusive.
std::string glyphRows(const ScreenModel& screen, int firstRow = 1, int lastRow = 24);
// The same rows as foreground colours, one character a cell: 0-9 then a-v for 10-31.
std::string foregroundRows(const ScreenModel& screen, int firstRow = 1, int lastRow = 24);
// The same rows as background colours, 0-9 then a-f.
std::string backgroundRows(const ScreenModel& screen, int firstRow = 1, int lastRow = 24);
// The code page 437 text of one row from a column, cut at column 80.
std::string textAt(const ScreenModel& screen, int row, int column, std::size_t length);
// The glyphs of one row from a column, as UTF-8.
std::string glyphsAt(const ScreenModel& screen, int row, int column, int length);
// Whether `prompt` stands in the text area with nothing typed after it yet (the row ends with
// it, or blanks follow it).
bool promptStandsAlone(const ScreenModel& screen, const std::string& prompt);
// Both renderings, for a failure message.
std::string describe(const ScreenModel& screen);

}  // namespace platform::testing
