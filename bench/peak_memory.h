#pragma once

#include <sys/types.h>

#include <cstdint>

#include "bench/figure_table.h"

namespace bench {

// Adds the peak resident memory of a whole game, in the game binary and on the test back end.
void measurePeakMemory(FigureTable& table);

// A figure in kB from a process's /proc status, such as "VmHWM:" (its peak) or "VmRSS:"; 0 if
// it is not there.
std::int64_t residentKb(pid_t pid, const char* key);

}  // namespace bench
