#pragma once

#include "platform/screen/screen_model.h"

namespace platform {

// How many rows the text area (rows 1-24) has moved up from `before` to `after`: the shift
// of 1-23 rows under which the most non-blank rows of `after` are rows of `before`, if it keeps
// more of them than no shift at all does; 0 otherwise. A display sends such a change as one
// scroll of the terminal and the rows that still differ, not as a repaint of every row.
int rowsScrolledUp(const ScreenModel& before, const ScreenModel& after);

}  // namespace platform
