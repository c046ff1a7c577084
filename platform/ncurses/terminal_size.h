#pragma once

#include <string>

namespace platform {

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

// How the size request names what was measured, columns first as sizes are said:
// "it is now 60x20", or "it reports 0x0; LINES and COLUMNS say 60x20".
std::string describeSize(const TerminalSize& size);

}  // namespace platform
