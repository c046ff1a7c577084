// A replay's keyboard and its end: Ctrl-C ends a fast replay every time (the player's typing
// is read and dropped, never flushed with the interrupt in it), and the shell's prompt after
// a replay comes below its end line, however few rows the terminal has.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

const std::filesystem::path kGolden = KAZOOTRON_GOLDEN_DIR;
const std::string kEndLine = "End of the recording: ";

class ReplayKeyboard : public TerminalTest<> {};

TEST_F(ReplayKeyboard, CtrlCEndsAFastReplayEveryTime) {
    if (!ready()) {
        return;
    }
    constexpr int kRuns = 30;
    for (int run = 1; run <= kRuns; ++run) {
        TmuxSession session(gameWith({"--mute", "--speed", "100", "--replay",
                                      (kGolden / "vampirism_to_frog_tongue.kzr").string()}));
        // Under way: the replay has drawn its first picture.
        const TmuxSession::WaitResult underWay = session.waitFor([](const CapturedScreen& screen) {
            for (int row = 1; row <= screen.rows(); ++row) {
                if (screen.rowText(row).find_first_not_of(' ') != std::string::npos) {
                    return true;
                }
            }
            return false;
        });
        ASSERT_TRUE(underWay.found) << underWay.screen.dump();
        session.pressKey("C-c");
        const std::optional<int> status = session.waitForExit();
        ASSERT_TRUE(status.has_value())
            << "run " << run << " of " << kRuns << ": Ctrl-C did not end the replay:\n"
            << session.capture().dump();
        EXPECT_EQ(*status, 128 + SIGINT) << "run " << run;
    }
}

class PromptAfterAReplay : public TerminalTest<testing::TestWithParam<int>> {};

TEST_P(PromptAfterAReplay, ComesBelowTheEndLine) {
    if (!ready()) {
        return;
    }
    SessionOptions options = gameWith(
        {"--mute", "--speed", "100", "--replay", (kGolden / "birthmark_and_glasses.kzr").string()});
    options.interactiveShell = true;
    options.rows = GetParam();
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForShellPrompts(1).has_value()) << session.capture().dump();
    session.type(session.commandLine());
    session.pressEnter();
    const TmuxSession::WaitResult ended = session.waitForText(kEndLine, 0, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    int endRow = 0;
    for (int row = 1; row <= ended.screen.rows(); ++row) {
        if (ended.screen.rowText(row).starts_with(kEndLine)) {
            endRow = row;
        }
    }
    const std::string endLine = ended.screen.rowText(endRow);
    session.pressKey("Space");
    ASSERT_TRUE(session.waitForShellPrompts(2).has_value()) << session.capture().dump();
    const CapturedScreen after = session.capture();
    // The end line has moved up a row if the prompt's row made the screen scroll.
    bool endLineWhole = false;
    for (int row = 1; row <= after.rows(); ++row) {
        endLineWhole = endLineWhole || after.rowText(row) == endLine;
    }
    EXPECT_TRUE(endLineWhole) << "the end line \"" << endLine
                              << "\" shares its row with the prompt:\n"
                              << after.dump();
}

INSTANTIATE_TEST_SUITE_P(Rows, PromptAfterAReplay, testing::Values(24, 25),
                         [](const auto& rows) { return "Rows" + std::to_string(rows.param); });

}  // namespace
