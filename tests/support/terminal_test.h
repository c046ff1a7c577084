#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/game_player.h"
#include "support/missing_tool.h"
#include "support/tmux_session.h"

namespace testsupport {

// A test of the built game in a terminal: skipped where there is no tmux to give it one (and
// failed for it in CI, as for a missing description of the session's terminal), and handed the
// game to run. A fixture with a SetUp of its own calls this one first and goes on
// only if ready().
template <typename Base = ::testing::Test>
class TerminalTest : public Base {
  protected:
    void SetUp() override {
        if (!TmuxSession::tmuxAvailable()) {
            KAZOOTRON_SKIP_FOR_MISSING(
                "tmux is not installed; the end-to-end tests need it to "
                "give the game a terminal");
        }
        // Elsewhere a session falls back to xterm-256color, which plays the same game.
        if (runInCi() && !TmuxSession::sessionTerminalDescribed()) {
            GTEST_FAIL() << "the terminal description " << TmuxSession::kSessionTerminal
                         << " is missing (the package ncurses-term holds it; CI=true: the "
                            "install step should have provided it)";
        }
        game_ = programNamedBy("KAZOOTRON_BINARY");
        ASSERT_FALSE(game_.empty()) << "KAZOOTRON_BINARY should name the game to run";
    }

    bool ready() const { return !this->IsSkipped() && !this->HasFatalFailure(); }
    const std::string& game() const { return game_; }
    // A session of the game started with these arguments; the rest as SessionOptions has it.
    SessionOptions gameWith(std::vector<std::string> arguments) const {
        SessionOptions options;
        options.program = game_;
        options.arguments = std::move(arguments);
        return options;
    }

  private:
    std::string game_;
};

}  // namespace testsupport
