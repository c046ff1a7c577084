#pragma once

#include "bench/figure_table.h"

namespace bench {

// The size of a whole game's recording, the cost of writing a record, and how close to its
// recorded moment a replay on the real clock hands each key over.
void measureReplay(FigureTable& table);

}  // namespace bench
