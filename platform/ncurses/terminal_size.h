#pragma once

#include <string>

#include "platform/screen/screen_model.h"

namespace platform {

// The most rows and columns ncurses is told of. ncurses keeps several copies of a screen of
// the size it is given, some 30 bytes a cell each, so a terminal that says it is 5000x5000
// would cost gigabytes; the game draws 80x25 whatever the size, and a row and a column beyond
// that keep ncurses from ever writing the last cell it knows of, where the terminal's own
// wrapping and scrolling would begin.
inline constexpr int kMostRowsDrawnIn = ScreenModel::kRows + 1;
inline constexpr int kMostColumnsDrawnIn = ScreenModel::kColumns + 1;

struct RowsAndColumns {
    int heightRows = 0;
    int widthColumns = 0;
};

// Where the size the game goes by came from.
enum class SizeSource {
    reported,     // the terminal's own report of its window
    environment,  // LINES and COLUMNS, for a terminal that reports no size
    description,  // the terminal's terminfo entry, for one that reports none and has no LINES
    unknown,      // nothing says
};

struct TerminalSize {
    int heightRows = 0;
    int widthColumns = 0;
    SizeSource source = SizeSource::unknown;
    RowsAndColumns reported;  // what the terminal said, 0x0 when it gives no size

    bool known() const { return source != SizeSource::unknown; }
};

// The terminal's size: the one it reports, or where it reports none (a size of 0, as
// `stty rows 0 cols 0` leaves it), LINES and COLUMNS when both hold a number, or else the
// size its terminfo entry gives. The variables may be null.
TerminalSize chooseTerminalSize(RowsAndColumns reported, const char* linesVariable,
                                const char* columnsVariable, RowsAndColumns described);

// The size ncurses is given for a terminal of `size`: the size itself, up to 81x26.
RowsAndColumns sizeToDrawIn(RowsAndColumns size);

// How the size request names what was measured, columns first as sizes are said:
// "it is now 60x20", or "it reports 0x0; LINES and COLUMNS say 60x20".
std::string describeSize(const TerminalSize& size);

}  // namespace platform
