// Watching a replay in the terminal: the keys act as the README says, and a terminal with a row
// below the picture shows where the replay stands there. What each key shows is checked screen
// by screen on the test back end; here the real terminal's keys, reading and row 26.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

const std::filesystem::path kWholeGame =
    std::filesystem::path(KAZOOTRON_GOLDEN_DIR) / "whole_game.kzr";

class Watching : public TmuxGameTest<> {
  protected:
    void startGame() override {
        SessionOptions options =
            gameWith({"--mute", "--speed", "16", "--replay", kWholeGame.string()});
        options.rows = 26;
        session_ = std::make_unique<TmuxSession>(options);
    }

    // Waits for the state line to match `pattern`; gives the key it names, or 0.
    int waitForState(const std::string& pattern) {
        const std::regex wanted(pattern);
        const TmuxSession::WaitResult shown = session_->waitFor(
            [&](const CapturedScreen& screen) {
                return std::regex_search(screen.rowText(26), wanted);
            },
            milliseconds(30000));
        cameOrStop(shown, "row 26 matching " + pattern);
        std::smatch key;
        const std::string row = shown.screen.rowText(26);
        return std::regex_search(row, key, std::regex("key ([0-9]+) of 92")) ? std::stoi(key[1])
                                                                             : 0;
    }
};

TEST_F(Watching, PauseStepBackAndLeave) {
    if (!ready()) {
        return;
    }
    waitForState("^Speed 16, key [0-9]+ of 92, [0-9]+:[0-9][0-9]");
    session_->pressKey("Space");
    int key = waitForState("^Paused, key [0-9]+ of 92");
    for (int step = 0; step < 3; ++step) {
        session_->type(".");
        key = waitForState("^Paused, key " + std::to_string(key + 1) + " of 92");
    }
    session_->pressKey("Left");
    key = waitForState("^Paused, key " + std::to_string(key - 1) + " of 92");
    session_->type("-");
    session_->pressKey("Space");
    waitForState("^Speed 8, key [0-9]+ of 92");
    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), 0);
}

TEST_F(Watching, BackFromTheEndAndOutAgain) {
    if (!ready()) {
        return;
    }
    const TmuxSession::WaitResult ended =
        session_->waitForText("End of the recording: 92 keys in ", 25, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    waitForState("^End, key 92 of 92");
    session_->type(",");
    waitForState("^Paused, key 92 of 92");
    session_->type(".");
    waitForState("^End, key 92 of 92");
    session_->pressKey("Enter");
    EXPECT_EQ(session_->waitForExit(), 0);
    // Nothing of the state line is left, wherever the shell's lines have moved it.
    const CapturedScreen screen = session_->capture();
    for (int row = 1; row <= 26; ++row) {
        EXPECT_EQ(screen.rowText(row).find(" of 92, "), std::string::npos)
            << "row " << row << " kept the state line:\n"
            << screen.dump();
    }
}

// A terminal of 24 or 25 rows has no row below the picture: the state stands over its last row
// while the replay is paused, and the picture's row comes back whole when it plays on.
class WatchingOnAShortTerminal : public TmuxGameTest<testing::TestWithParam<int>> {
  protected:
    void startGame() override {
        SessionOptions options =
            gameWith({"--mute", "--speed", "4", "--replay", kWholeGame.string()});
        options.rows = GetParam();
        session_ = std::make_unique<TmuxSession>(options);
    }
};

TEST_P(WatchingOnAShortTerminal, APauseIsShownOverTheLastRowAndGivenBack) {
    if (!ready()) {
        return;
    }
    const int lastRow = GetParam();
    const std::regex paused("^Paused, key [0-9]+ of 92, [0-9]+:[0-9][0-9]");
    session_->pressKey("Space");
    const TmuxSession::WaitResult shown = session_->waitFor(
        [&](const CapturedScreen& screen) {
            return std::regex_search(screen.rowText(lastRow), paused);
        },
        milliseconds(30000));
    ASSERT_TRUE(shown.found) << "no paused state on row " << lastRow << ":\n"
                             << shown.screen.dump();
    session_->pressKey("Space");
    const TmuxSession::WaitResult back = session_->waitFor(
        [&](const CapturedScreen& screen) {
            return screen.rowText(lastRow).find("key") == std::string::npos;
        },
        milliseconds(30000));
    ASSERT_TRUE(back.found) << "row " << lastRow << " kept the state:\n" << back.screen.dump();
    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchingOnAShortTerminal, testing::Values(24, 25),
                         [](const auto& rows) { return std::to_string(rows.param) + "Rows"; });

// Ctrl-C ends a paused replay at once, and its state line goes with it, as with q.
TEST_F(Watching, CtrlCInAPauseLeavesNoStateLine) {
    if (!ready()) {
        return;
    }
    waitForState("^Speed 16, key [0-9]+ of 92");
    session_->pressKey("Space");
    waitForState("^Paused, key [0-9]+ of 92");
    session_->pressKey("C-c");
    ASSERT_TRUE(session_->waitForExit().has_value()) << session_->capture().dump();
    const CapturedScreen screen = session_->capture();
    for (int row = 1; row <= 26; ++row) {
        EXPECT_EQ(screen.rowText(row).find(" of 92, "), std::string::npos)
            << "row " << row << " kept the state line:\n"
            << screen.dump();
    }
}

// A paused replay's state stays shown through a resize, below the picture or over its last row
// as the terminal's new size allows.
TEST_F(Watching, APausedStateOutlastsAResize) {
    if (!ready()) {
        return;
    }
    waitForState("^Speed 16, key [0-9]+ of 92");
    session_->pressKey("Space");
    const int key = waitForState("^Paused, key [0-9]+ of 92");
    const std::string paused = "Paused, key " + std::to_string(key) + " of 92";
    for (const int rows : {24, 26}) {
        session_->resize(80, rows);
        const TmuxSession::WaitResult shown = session_->waitFor(
            [&](const CapturedScreen& screen) {
                return screen.rowText(rows).find(paused) != std::string::npos;
            },
            milliseconds(30000));
        ASSERT_TRUE(shown.found) << "at 80x" << rows << " the state is gone:\n"
                                 << shown.screen.dump();
    }
    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), 0);
}

}  // namespace
