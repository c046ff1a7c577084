/*
 * Measures the CPU the game binary uses, first while it sits at its name prompt and then over one
 * scripted game. The idle measurement lets a spawned game settle, then takes the difference of two
 * process readings around a timed wait. A game that does not get far enough is entered as a failed
 * figure, so it shows in the table's count of shortfalls.
 */
#include "bench/idle_cpu.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "bench/game_on_terminal.h"
#include "bench/whole_game.h"

namespace bench {
namespace {

// The "4 s" in the text of part 2b is written by hand and must change with this.
constexpr int kWaitSeconds = 4;
// The title tune has just ended when the name prompt appears; the sound device is let go a
// quarter of a second after the timeline falls quiet, so the waiting is measured from a second
// later, as a player who stops to think would see it.
constexpr int kSettleMilliseconds = 1000;

void measureOne(FigureTable& table, const char* label, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    std::optional<PtySession> session = PtySession::spawn(arguments, environment);
    if (!session || !session->readUntil("bean's", 30'000) || !session->readUntilWaiting(30'000)) {
        // The limit is empty but met is false, so this row still counts as a shortfall.
        table.add({std::string(label) + ": never reached the name prompt", "-", "", false});
        return;
    }
    session->readFor(kSettleMilliseconds);
    const ProcessReading before = readProcess(session->pid());
    const platform::Nanoseconds from = monotonicNow();
    // Drain anything the game writes meanwhile (it should write nothing).
    while (monotonicNow() - from < kWaitSeconds * platform::kNanosecondsPerSecond) {
        session->readFor(100);
    }
    const ProcessReading after = readProcess(session->pid());
    // Taken from the clock and not assumed to be 4 s, since the loop above ends only after a whole
    // read of up to 100 ms.
    const double seconds = static_cast<double>(monotonicNow() - from) / 1e9;
    // A share of one core from 0 to 1: 400,000 ns over 4 s is 0.0001, or 0.01 %, which just misses
    // the limit.
    const double cpuShare =
        static_cast<double>(after.cpuNanoseconds - before.cpuNanoseconds) / 1e9 / seconds;
    // This count moves in whole clock ticks. With none added, both readings are the same number
    // and the difference is exactly 0, so the comparison with 0 below holds.
    const double tickCpuMs = (after.cpuSeconds - before.cpuSeconds) * 1000;
    // A thread that goes back to sleep makes a voluntary switch, so these stand for wake-ups: 3 in
    // 4 s are 0.75 a second.
    const double wakesPerSecond =
        static_cast<double>(after.voluntarySwitches - before.voluntarySwitches) / seconds;
    table.add({format("%s: CPU (utime+stime) over %.0f s", label, seconds),
               format("%.0f ms", tickCpuMs), "0 ms", tickCpuMs == 0});
    table.add({format("%s: CPU, scheduler's count", label),
               format("%.4f %% of 1 core", 100 * cpuShare), "< 0.01 %", cpuShare < 1e-4});
    table.add(
        {format("%s: wake-ups (%d thread%s)", label, after.threads, after.threads == 1 ? "" : "s"),
         format("%.1f /s", wakesPerSecond), "< 1 /s", wakesPerSecond < 1.0});
}

}  // namespace

void measureWaitingGame(FigureTable& table) {
    const std::string binary = gameBinary();
    table.beginPart(
        "2b. CPU and wake-ups of a game waiting for a key",
        "the game binary in a pty, left at the name prompt for 4 s from a second after it appears: "
        "/proc/<pid>/stat utime+stime, "
        "/proc/<pid>/task/*/schedstat (ns on CPU) and voluntary_ctxt_switches of every thread");
    measureOne(table, "muted", {binary, "--mute"}, {});
    // SDL's disk driver writes the samples to a file, so the sound code runs without a sound
    // device.
    measureOne(table, "sound (SDL disk)", {binary},
               {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/tmp/kazootron-bench-idle.raw"});
}

void measureWholeGameCpu(FigureTable& table) {
    table.beginPart("2c. CPU of a whole game, ncurses output included",
                    "game binary --mute in a pty, one scripted game (keys typed as soon as it "
                    "waits): utime+stime from wait4 against the wall time from fork to exit");
    if (const std::optional<WholeGameRun>& run = wholeGameOfBinary()) {
        // Given for interest, with no limit: 1.5 s of CPU in a 60 s game shows as 2.50 %.
        table.add({format("CPU share of one core over %.0f s", run->wallSeconds),
                   format("%.2f %%", 100 * run->cpuSeconds / run->wallSeconds), "", std::nullopt});
    } else {
        table.add({"game binary did not play through", "-", "", false});
    }
}

}  // namespace bench
