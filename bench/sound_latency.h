#pragma once

#include "bench/figure_table.h"

namespace bench {

// Plays tones through the real SDL sink on SDL's disk driver and adds how long after its place on
// the timeline each tone's first sample is handed to the device.
void measureSoundLatency(FigureTable& table);

}  // namespace bench
