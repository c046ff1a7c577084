#pragma once

#include "bench/figure_table.h"

namespace bench {

// Starts the game binary in a terminal again and again and adds how long it takes from exec to
// the first bytes of the title screen's frame.
void measureStartUp(FigureTable& table);

}  // namespace bench
