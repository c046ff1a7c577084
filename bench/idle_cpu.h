#pragma once

#include "bench/figure_table.h"

namespace bench {

// Leaves the game binary waiting at its name prompt for a few seconds and adds the CPU it used
// and how often it woke up meanwhile.
void measureWaitingGame(FigureTable& table);
// Adds the CPU the game binary used over one scripted whole game.
void measureWholeGameCpu(FigureTable& table);

}  // namespace bench
