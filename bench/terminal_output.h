#pragma once

#include "bench/figure_table.h"

namespace bench {

// Plays a whole game on a pty and adds how many bytes it wrote to the terminal, against what
// repainting the whole screen at every presentation would have written.
void measureTerminalOutput(FigureTable& table);

}  // namespace bench
