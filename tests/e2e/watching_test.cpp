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
    // Nothing of the state line is left below the last picture.
    EXPECT_EQ(session_->capture().rowText(26).find("key"), std::string::npos);
}

}  // namespace
