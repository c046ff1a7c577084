#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace shows {

// Every glyph and line of a scene is placed this way: the cursor to its first cell, then the
// text as a line of its own. The scenes rely on the cursor ending in column 1 of the row below.
inline void printLineAt(platform::Console& console, int row, int column, std::string_view text) {
    console.moveCursor(row, column);
    console.printLine(text);
}

}  // namespace shows
