#pragma once

#include "bench/figure_table.h"

namespace bench {

// Watching a replay: how long going back from the end of each golden game to its key 10 takes
// (the whole game played again, silent and undrawn), and how long each golden game's link is.
void measureSeeking(FigureTable& table);

}  // namespace bench
