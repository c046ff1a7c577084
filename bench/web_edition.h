#pragma once

#include <string>

#include "bench/figure_table.h"

namespace bench {

// Runs the web edition's browser benchmark (bench/web_bench.mjs, under node, against the page in
// web-dist/) and adds its figures: first title frame, bytes transferred, work while waiting for
// a key, and the alias level of the page's own sound path, read with the same meter as the
// terminal's synthesizer.
void measureWebEdition(FigureTable& table, const std::string& benchScript);

}  // namespace bench
