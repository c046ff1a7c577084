#pragma once

#include "bench/figure_table.h"

namespace bench {

// Adds the peak resident memory of a whole game, in the game binary and on the test back end.
void measurePeakMemory(FigureTable& table);

}  // namespace bench
