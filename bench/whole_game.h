#pragma once

#include <cstdint>
#include <optional>

namespace bench {

// One scripted whole game of the game binary in a pty, played once and shared by the parts
// that look at it.
struct WholeGameRun {
    int keysAtWaits = 0;
    std::uint64_t bytesWritten = 0;  // everything the game wrote to its terminal, QUIT included
    double wallSeconds = 0;
    double cpuSeconds = 0;                 // utime + stime from wait4
    std::int64_t peakResidentKbAtEnd = 0;  // VmHWM at the next title's name prompt
    std::int64_t maxResidentKb = 0;        // ru_maxrss from wait4
};

// The run, made on the first call; none if the game did not play through.
const std::optional<WholeGameRun>& wholeGameOfBinary();

}  // namespace bench
