/*
 * Adds the peak memory of a whole game to the table, measured in two ways. The game binary's
 * figures come from wholeGameOfBinary(); the test back end's game is played here, in a forked
 * child that reads its own /proc status before and after and sends both numbers to the parent
 * through a pipe. The /proc lookup also serves the replay benchmark.
 */
#include "bench/peak_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "bench/game_on_terminal.h"
#include "bench/whole_game.h"
#include "platform/base/program_end.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"
#include "session/main_cycle.h"

namespace bench {
namespace {

// The name prompt with nothing typed after it yet.
bool waitsForName(const platform::ScreenModel& shown) {
    const std::string row = platform::testing::glyphRows(shown, 10, 10);
    const std::string prompt = "bean's name? ";
    const std::size_t at = row.find(prompt);
    // The search result is checked first because at + prompt.size() means nothing when the prompt
    // was not found. A row ending in "name? B" is refused, so a prompt already being answered is
    // not taken for a new one.
    return at != std::string::npos &&
           row.find_first_not_of(" \n", at + prompt.size()) == std::string::npos;
}

// Crosses the pipe as raw bytes, so it must stay free of pointers and of types such as
// std::string.
struct BackEndPeak {
    std::int64_t baselineKb = 0;
    std::int64_t peakKb = 0;
};

// A whole game on the test back end in a forked child, whose peak is first brought down to what
// it holds at the start, so that the bench's own memory before the fork does not count.
std::optional<BackEndPeak> peakOfTestBackEndGame() {
    int report[2];
    if (pipe(report) != 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        BackEndPeak peak;
        peak.baselineKb = residentKb(getpid(), "VmHWM:");
        {
            platform::testing::TestBackEnd backEnd;
            int titles = 0;
            backEnd.terminal.setPlayer(
                [&](const platform::ScreenModel& shown) -> std::optional<platform::Key> {
                    if (waitsForName(shown)) {
                        // The first title is answered with a name and a colour, the second with
                        // QUIT; every other wait gets a space.
                        ++titles;
                        backEnd.terminal.typeLine(titles == 1 ? "Bob" : "QUIT");
                        if (titles == 1) {
                            backEnd.terminal.typeLine("green");
                        }
                        return std::nullopt;
                    }
                    return platform::Key(" ");
                });
            game::Context context{backEnd.console, {}};
            try {
                session::mainCycle(context);
            } catch (const platform::ProgramEnd&) {
            } catch (const std::exception&) {
            }
        }
        peak.peakKb = residentKb(getpid(), "VmHWM:");
        const bool sent = write(report[1], &peak, sizeof peak) == sizeof peak;
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // whose pending text would otherwise be printed twice.
        _exit(sent ? 0 : 1);
    }
    // The parent's copy of the write end must go before the read: otherwise, if the child died
    // without writing, the read would wait forever.
    close(report[1]);
    BackEndPeak peak;
    const bool received = pid > 0 && read(report[0], &peak, sizeof peak) == sizeof peak;
    close(report[0]);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
    return received ? std::optional(peak) : std::nullopt;
}

}  // namespace

// The key must match the first word of a line, colon included: for "VmHWM: 5120 kB" the result is
// 5120. The rest of a line that does not match is skipped, so a value cannot be taken for a key.
std::int64_t residentKb(pid_t pid, const char* key) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (file >> word) {
        if (word == key) {
            std::int64_t kb = 0;
            file >> kb;
            return kb;
        }
        file.ignore(1 << 20, '\n');
    }
    return 0;
}

void measurePeakMemory(FigureTable& table) {
    table.beginPart("7. Peak memory of a whole game",
                    "game binary --mute in a pty, one scripted game: VmHWM from /proc/<pid>/status "
                    "at the next title's name prompt, and ru_maxrss from wait4 after QUIT (which "
                    "also counts the forked bench's pages before exec); test back end: a forked "
                    "child resets its peak (clear_refs 5), plays a whole game, reads VmHWM");
    if (const std::optional<WholeGameRun>& run = wholeGameOfBinary()) {
        table.add({"game binary, VmHWM",
                   format("%lld KiB", static_cast<long long>(run->peakResidentKbAtEnd)), "",
                   std::nullopt});
        table.add({"game binary, ru_maxrss",
                   format("%lld KiB", static_cast<long long>(run->maxResidentKb)), "",
                   std::nullopt});
    } else {
        // Marked as not met although it has no limit, so that a failed run does not look like a
        // figure given for interest.
        table.add({"game binary did not play through", "-", "", false});
    }
    if (const std::optional<BackEndPeak> peak = peakOfTestBackEndGame()) {
        table.add({"test back end, VmHWM (growth over the start)",
                   format("%lld KiB (+%lld)", static_cast<long long>(peak->peakKb),
                          static_cast<long long>(peak->peakKb - peak->baselineKb)),
                   "", std::nullopt});
    } else {
        table.add({"test back end game did not report", "-", "", false});
    }
}

}  // namespace bench
