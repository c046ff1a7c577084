#pragma once

#include "bench/figure_table.h"

namespace bench {

// Plays every show, both end screens and the title tune on the real clock, with a sink that notes
// when each tone is handed over, and adds how closely they keep their pace, how late their tones
// are handed over, and what CPU they take.
void measurePacing(FigureTable& table);

}  // namespace bench
