/*
 * Plays the game binary through once in a pseudo-terminal, ends it with QUIT and keeps its time,
 * memory and output figures, so that later callers get the stored outcome, a failed run included.
 */
#include "bench/whole_game.h"

#include <sys/resource.h>

#include "bench/game_on_terminal.h"

namespace bench {
namespace {

std::optional<WholeGameRun> playOnce() {
    std::optional<PtySession> session = PtySession::spawn({gameBinary(), "--mute"});
    if (!session) {
        return std::nullopt;
    }
    WholeGameRun run;
    const std::optional<int> keys = playWholeGame(*session);
    if (!keys) {
        return std::nullopt;
    }
    run.keysAtWaits = *keys;
    // Read before QUIT is typed, while the process still exists to be asked.
    run.peakResidentKbAtEnd = readProcess(session->pid()).peakResidentKb;
    session->type("QUIT\r");
    rusage usage{};
    int status = 0;
    if (!session->finish(10'000, usage, status)) {
        return std::nullopt;
    }
    run.bytesWritten = session->bytesRead();
    run.wallSeconds = static_cast<double>(monotonicNow() - session->startedAt()) / 1e9;
    // Whole seconds and microseconds are summed apart: 1.7 s user and 0.6 s system give 1 +
    // 1300000 / 1e6 = 2.3.
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxResidentKb = usage.ru_maxrss;
    return run;
}

}  // namespace

const std::optional<WholeGameRun>& wholeGameOfBinary() {
    static const std::optional<WholeGameRun> run = playOnce();
    return run;
}

}  // namespace bench
