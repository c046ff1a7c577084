// A terminal that stops taking output neither freezes nor busies the game: Ctrl-S is a key
// like any other while it plays, and a terminal that takes nothing for a while (left
// non-blocking by an earlier program, as some leave it) is waited on, not retried in a loop.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/game_player.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// Output to the pane's terminal suspended, as Ctrl-S does with flow control on, for as long
// as one lives; the terminal then takes nothing that is written to it.
class OutputSuspended {
  public:
    explicit OutputSuspended(const std::string& terminalPath)
        : terminal_(open(terminalPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (terminal_ >= 0) {
            suspended_ = tcflow(terminal_, TCOOFF) == 0;
        }
    }
    ~OutputSuspended() {
        if (suspended_) {
            tcflow(terminal_, TCOON);
        }
        if (terminal_ >= 0) {
            close(terminal_);
        }
    }
    OutputSuspended(const OutputSuspended&) = delete;
    OutputSuspended& operator=(const OutputSuspended&) = delete;

    bool suspended() const { return suspended_; }

  private:
    int terminal_;
    bool suspended_ = false;
};

class FlowControl : public TerminalTest<> {
  protected:
    // The failing stand-in playing a banner flood that ends with a wait for a key; returns once
    // the flood scrolls.
    std::unique_ptr<TmuxSession> startFlood(const std::string& commandBefore = "") {
        SessionOptions options;
        options.program = failingProgram();
        options.arguments = {"flood"};
        options.commandBefore = commandBefore;
        auto session = std::make_unique<TmuxSession>(options);
        cameOrStop(session->waitForText("K A Z O O T R O N", 3, 12), "the flood's title");
        session->pressKey("Space");
        cameOrStop(session->waitForText("MEAN  POWER!"), "the flood's banner");
        return session;
    }
};

TEST_F(FlowControl, CtrlSDuringAShowDoesNotStopIt) {
    const std::unique_ptr<TmuxSession> session = startFlood();
    ASSERT_FALSE(HasFailure());
    session->pressKey("C-s");
    // The flood plays to its end, and the key that ends the program after it is taken: the
    // Ctrl-S itself, waiting since the flood.
    const std::optional<int> status = session->waitForExit(milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "the flood stopped at Ctrl-S:\n"
                                    << session->capture().dump();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(session->terminalModesAfter(), session->terminalModesBefore())
        << "flow control is not given back";
}

TEST_F(FlowControl, ATerminalThatTakesNoOutputForASecondCostsNoProcessorTime) {
    // As an earlier program may leave the terminal shared with the shell: non-blocking.
    const std::unique_ptr<TmuxSession> session = startFlood(
        "perl -MFcntl -e 'fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | "
        "O_NONBLOCK) or die'");
    ASSERT_FALSE(HasFailure());
    const std::optional<pid_t> pid = session->programPid();
    ASSERT_TRUE(pid.has_value()) << "the program did not start";
    {
        const OutputSuspended suspended(session->paneFormat("#{pane_tty}"));
        ASSERT_TRUE(suspended.suspended()) << "the pane's terminal cannot be stopped";
        // Long enough for the game to be waiting on the terminal, well before the flood ends.
        std::this_thread::sleep_for(milliseconds(100));
        const milliseconds before = processorTime(*pid);
        std::this_thread::sleep_for(milliseconds(1000));
        const milliseconds used = processorTime(*pid) - before;
        EXPECT_LT(used.count(), 100) << "busy while the terminal took nothing";
    }
    // Once the terminal takes output again the flood goes on to its end.
    session->pressKey("Space");
    const std::optional<int> status = session->waitForExit(milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << session->capture().dump();
    EXPECT_EQ(*status, 0);
}

}  // namespace
