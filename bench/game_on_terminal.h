#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/pty_session.h"

namespace bench {

// The game on a pseudo-terminal of its own, shared with the tests.
using testsupport::monotonicNow;
using testsupport::PtySession;

// What /proc says of a running process, summed over its threads.
struct ProcessReading {
    double cpuSeconds = 0;            // utime + stime
    std::int64_t cpuNanoseconds = 0;  // the scheduler's own count, finer than the ticks above
    std::int64_t voluntarySwitches = 0;
    std::int64_t involuntarySwitches = 0;
    int threads = 0;
    std::int64_t peakResidentKb = 0;  // VmHWM
};
ProcessReading readProcess(pid_t pid);

// Plays one whole game on the session: a name and a colour at the prompts, then a key at every
// wait, until the next title's name prompt, where it stops. `beforeKey` runs at each wait before
// the key is typed. Returns the keys typed at waits, or none if the game did not get there.
std::optional<int> playWholeGame(PtySession& session,
                                 const std::function<void(PtySession&)>& beforeKey = {});

// The game binary to run: next to this bench executable unless given.
std::string gameBinary();
void setGameBinary(std::string path);

}  // namespace bench
