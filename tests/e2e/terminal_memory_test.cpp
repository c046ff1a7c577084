// The game draws 80x25 whatever size the terminal says it has, so a terminal of any size costs
// it no more memory than an 80x25 one: a huge window, the largest size a terminal can report,
// a terminal that reports no size with absurd LINES and COLUMNS, and a window made huge while
// the game runs. Each game's peak resident memory must be within 2 MB of an 80x25 game's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_screens.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

constexpr std::int64_t kMostExtraKb = 2048;

// The peak resident memory of a process, in kB, from its /proc status; 0 if it is not there.
std::int64_t peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            std::int64_t kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Gives the terminal the game runs on a new size from outside, as a terminal does when its
// window is resized: the game is told with SIGWINCH and reads the new size. tmux's own pane
// keeps its size, so that looking at the screen stays cheap whatever size the game is told.
bool reportSize(const TmuxSession& session, int columns, int rows) {
    const std::string tty = session.paneFormat("#{pane_tty}");
    const int terminal = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return false;
    }
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    const bool set = ioctl(terminal, TIOCSWINSZ, &size) == 0;
    close(terminal);
    return set;
}

struct SizeCase {
    const char* name;
    int paneColumns;
    int paneRows;
    std::string commandBefore;
    std::vector<std::string> environment;
    // Whether the pane is small enough to be looked at; a huge one is not, and the game is
    // taken to be at the name prompt once it waits for a key.
    bool looked = true;
    // Whether the game is made huge from outside once it is at the name prompt.
    bool madeHugeWhileRunning = false;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalMemory : public TerminalTest<::testing::TestWithParam<SizeCase>> {
  protected:
    // The peak resident memory of a game at its name prompt, or nothing if it never got there.
    std::optional<std::int64_t> peakAtNamePrompt(const SizeCase& c) {
        SessionOptions options = gameWith({"--mute"});
        options.columns = c.paneColumns;
        options.rows = c.paneRows;
        options.commandBefore = c.commandBefore;
        options.environment = c.environment;
        TmuxSession session(options);
        const std::optional<pid_t> game = session.programPid();
        if (!game) {
            ADD_FAILURE() << "the game never started";
            return std::nullopt;
        }
        if (c.looked) {
            const TmuxSession::WaitResult asked = session.waitForText(kNamePrompt, 10, 5);
            if (!asked.found) {
                ADD_FAILURE() << "no name prompt:\n" << asked.screen.dump();
                return std::nullopt;
            }
        } else {
            const auto deadline = std::chrono::steady_clock::now() + milliseconds(20000);
            while (!waitsForInput(*game) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(milliseconds(20));
            }
            if (!waitsForInput(*game)) {
                ADD_FAILURE() << "the game never waited for a key";
                return std::nullopt;
            }
        }
        if (c.madeHugeWhileRunning) {
            // Too small first, so that the game is seen to have taken the next size in.
            EXPECT_TRUE(reportSize(session, 70, 20));
            cameOrStop(session.waitForText("Please make this terminal 80x24"),
                       "the request for a larger terminal");
            EXPECT_TRUE(reportSize(session, 5000, 5000));
            cameOrStop(session.waitForText(kNamePrompt, 10, 5), "the game back at the name prompt");
        }
        return peakResidentKb(*game);
    }

    std::int64_t baselineKb() {
        static const std::optional<std::int64_t> baseline =
            peakAtNamePrompt({"80x25", 80, 25, "", {}});
        return baseline.value_or(0);
    }
};

TEST_P(TerminalMemory, IsNoMoreThanAn80x25Games) {
    const std::int64_t baseline = baselineKb();
    ASSERT_GT(baseline, 0) << "an 80x25 game's peak memory could not be read";
    const std::optional<std::int64_t> peak = peakAtNamePrompt(GetParam());
    ASSERT_TRUE(peak.has_value());
    std::cout << GetParam().name << ": peak " << *peak << " kB, an 80x25 game's " << baseline
              << " kB\n";
    EXPECT_LT(*peak - baseline, kMostExtraKb)
        << "the game took " << *peak << " kB at its peak, an 80x25 game " << baseline << " kB";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TerminalMemory,
    ::testing::Values(SizeCase{"HugeWindow", 5000, 5000, "", {}, false},
                      SizeCase{"LargestReportedSize", 80, 25, "stty rows 65535 cols 65535", {}},
                      SizeCase{"NoSizeButAbsurdLinesAndColumns",
                               80,
                               25,
                               "stty rows 0 cols 0",
                               {"LINES=30000", "COLUMNS=30000"}},
                      SizeCase{"MadeHugeWhileRunning", 80, 25, "", {}, true, true}),
    [](const ::testing::TestParamInfo<SizeCase>& testInfo) { return testInfo.param.name; });

}  // namespace
