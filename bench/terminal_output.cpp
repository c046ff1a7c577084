/*
 * Measures how sparingly the game writes to its terminal. A forked child plays the game on a pty
 * through a terminal that counts presentations, and sends the count back through a pipe when it
 * ends; the parent plays the keys and counts the bytes. Repaints forced at the waits show what a
 * full repaint costs, and the game's bytes are then set against one such repaint for each
 * presentation. One show alone is judged in the same way, using the game's mean repaint size.
 */
#include "bench/terminal_output.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/superpowers.h"
#include "bench/game_on_terminal.h"
#include "bench/statistics.h"
#include "bench/whole_game.h"
#include "game/game_state.h"
#include "platform/base/program_end.h"
#include "platform/console/console.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/posix/system_clock.h"
#include "platform/sound/tone_sink.h"
#include "session/main_cycle.h"

namespace bench {
namespace {

// The real terminal, with the game's presentations counted on the way.
class CountingTerminal : public platform::Terminal {
  public:
    // Keeps only a reference, so the wrapped terminal must outlive this one. Repaints which that
    // terminal makes by itself do not pass through here and are not counted.
    explicit CountingTerminal(platform::Terminal& terminal) : terminal_(terminal) {}
    void present(const platform::ScreenModel& screen) override {
        ++presentations_;
        terminal_.present(screen);
    }
    platform::Key waitForKey() override { return terminal_.waitForKey(); }
    std::int64_t presentations() const { return presentations_; }

  private:
    platform::Terminal& terminal_;
    std::int64_t presentations_ = 0;
};

// The game as the binary plays it muted, in this process's forked child, so that its
// presentations can be counted; the count goes back through `reportDescriptor`.
int playCountedGame(int reportDescriptor) {
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    platform::NcursesTerminal terminal;
    // Ties clock and terminal together both ways: the terminal can hold and release the clock, and
    // the clock's interrupt handler lets the terminal deal with signals that have come in.
    terminal.setHoldCallbacks([&] { clock.hold(); }, [&] { clock.release(); });
    clock.setInterruptHandler([&] { terminal.handlePendingSignals(); });
    CountingTerminal counting(terminal);
    platform::Console console(counting, clock, silence, timeOfDay);
    game::Context context{console, {}};
    // The end of the program arrives as an exception; it is caught here so that the count is still
    // sent.
    try {
        session::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
    }
    terminal.close();
    const std::int64_t presentations = counting.presentations();
    // Sends the raw eight bytes, which is enough because reader and writer are the same program; a
    // short write gives 1.
    return write(reportDescriptor, &presentations, sizeof presentations) == sizeof presentations
               ? 0
               : 1;
}

// One show alone, its flood included, as the game would play it; the presentations go back
// through `reportDescriptor`.
int playCountedShow(int reportDescriptor) {
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    platform::NcursesTerminal terminal;
    CountingTerminal counting(terminal);
    platform::Console console(counting, clock, silence, timeOfDay);
    game::Context context{console, {}};
    // No turn has been played to fill the state, so what a turn would have set is put in by hand.
    context.state.beanName = "Bob";
    context.state.beanColour = "green";
    context.state.beanHitPoints = 15;
    context.state.harryHitPoints = 17;
    context.state.turnName = "Bob";
    battle::playBeanSuperpower<game::Superpower::sugarlips>(context);
    // Brings out whatever the show left written but not yet presented, so that its bytes are
    // counted too.
    console.present();
    terminal.close();
    const std::int64_t presentations = counting.presentations();
    return write(reportDescriptor, &presentations, sizeof presentations) == sizeof presentations
               ? 0
               : 1;
}

// Runs `body` on a pty to its end; the bytes it wrote and the presentations it reported.
std::optional<std::pair<std::uint64_t, std::int64_t>> runCounted(int (*body)(int)) {
    int report[2];
    if (pipe(report) != 0) {
        return std::nullopt;
    }
    std::optional<PtySession> session = PtySession::fork([&] {
        close(report[0]);
        return body(report[1]);
    });
    // The parent must give up its own write end: otherwise, if the child ended without reporting,
    // the read below would wait forever instead of meeting the end of the pipe.
    close(report[1]);
    std::int64_t presentations = 0;
    rusage usage{};
    int status = 0;
    // Order matters: the count is read only after the child has finished within a minute. It is
    // small enough to wait in the pipe, so the child does not block on writing it.
    const bool done = session && session->finish(60'000, usage, status) &&
                      read(report[0], &presentations, sizeof presentations) == sizeof presentations;
    close(report[0]);
    if (!done) {
        return std::nullopt;
    }
    return std::pair(session->bytesRead(), presentations);
}

}  // namespace

void measureTerminalOutput(FigureTable& table) {
    table.beginPart(
        "4. Terminal output of one whole game",
        "a scripted game (name, colour, a key at each wait, up to the next title's name prompt, "
        "QUIT) on an 80x25 pty, bytes read from the master; the same game code over "
        "NcursesTerminal in a forked child counts presentations, and at each wait a SIGWINCH "
        "forces a full repaint whose bytes give the repaint size (and are left out of the "
        "game's bytes)");
    int report[2];
    if (pipe(report) != 0) {
        return;
    }
    std::optional<PtySession> session = PtySession::fork([&] {
        close(report[0]);
        return playCountedGame(report[1]);
    });
    // Closed for the same reason as in runCounted, so that a child that dies early gives an end of
    // file.
    close(report[1]);
    if (!session) {
        close(report[0]);
        return;
    }
    std::vector<double> repaintBytes;
    std::uint64_t forcedBytes = 0;
    // Called at each wait, when the game is quiet, so the bytes that come between the signal and
    // the next wait belong to the repaint alone. They are summed to be taken off the game's total
    // later.
    const std::optional<int> keys = playWholeGame(*session, [&](PtySession& waiting) {
        const std::uint64_t before = waiting.bytesRead();
        kill(waiting.pid(), SIGWINCH);
        waiting.readUntilWaiting(5000);
        const std::uint64_t repaint = waiting.bytesRead() - before;
        repaintBytes.push_back(static_cast<double>(repaint));
        forcedBytes += repaint;
    });
    std::int64_t presentations = 0;
    if (keys) {
        // The game has come round to the next name prompt, where this ends it; the child reports
        // its count only after that.
        session->type("QUIT\r");
        rusage usage{};
        int status = 0;
        session->finish(10'000, usage, status);
        if (read(report[0], &presentations, sizeof presentations) != sizeof presentations) {
            // A partial count is worthless; zero sends it to the failure row below.
            presentations = 0;
        }
    }
    close(report[0]);
    // Also keeps the divisions below from a zero divisor, as both the mean and the share need at
    // least one sample.
    if (!keys || presentations == 0 || repaintBytes.empty()) {
        table.add({"the counted game did not play through", "-", "", false});
        return;
    }
    const double gameBytes = static_cast<double>(session->bytesRead() - forcedBytes);
    double repaintSum = 0;
    for (const double bytes : repaintBytes) {
        repaintSum += bytes;
    }
    const double meanRepaint = repaintSum / static_cast<double>(repaintBytes.size());
    const double fullRepaints = meanRepaint * static_cast<double>(presentations);
    // With a mean repaint of 4000 B and 1500 presentations, full repaints would come to 6000000 B;
    // a game of 240000 B then has a share of 0.04 and passes.
    const double share = gameBytes / fullRepaints;
    table.add({format("bytes written, one game (%d keys at waits)", *keys),
               format("%.0f B", gameBytes), "", std::nullopt});
    table.add(
        {"presentations", format("%lld", static_cast<long long>(presentations)), "", std::nullopt});
    // A share of 0 gives rank 0, which percentile raises to 1, so it returns the smallest sample.
    table.add({format("full repaint, mean of %zu (smallest-largest)", repaintBytes.size()),
               format("%.0f B (%.0f-%.0f)", meanRepaint, percentile(repaintBytes, 0),
                      largest(repaintBytes)),
               "", std::nullopt});
    // A twentieth of a repaint at each presentation: scrolls as scrolls, and only what changed.
    table.add({"bytes written / full repaint at each presentation", format("%.4f", share),
               "<= 0.05", share <= 0.05});
    // The show is run without forced repaints, so it borrows the mean from the game. If the run
    // fails, its two rows are left out.
    if (const auto show = runCounted(playCountedShow)) {
        const double showShare =
            static_cast<double>(show->first) / (meanRepaint * static_cast<double>(show->second));
        table.add({format("sugarlips show alone: bytes, presentations"),
                   format("%llu B, %lld", static_cast<unsigned long long>(show->first),
                          static_cast<long long>(show->second)),
                   "", std::nullopt});
        table.add({"sugarlips show alone / full repaint at each", format("%.4f", showShare),
                   "<= 0.05", showShare <= 0.05});
    }
    // The muted binary's own byte count, put beside the counted child's for comparison and not
    // judged; without a run there is no row.
    if (const std::optional<WholeGameRun>& binaryRun = wholeGameOfBinary()) {
        table.add(
            {format("game binary --mute, one game (%d keys at waits)", binaryRun->keysAtWaits),
             format("%.0f B", static_cast<double>(binaryRun->bytesWritten)), "", std::nullopt});
    }
}

}  // namespace bench
