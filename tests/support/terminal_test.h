#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/game_player.h"
#include "support/missing_tool.h"
#include "support/tmux_session.h"

namespace testsupport {

// A test of the built game in a terminal: skipped where there is no tmux to give it one (and
// failed for it in CI, as for a missing description of the session's terminal), and handed the
// game to run. A fixture starts what it needs in startGame, which runs only once the test is
// ready to.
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
        startGame();
    }
    // What the fixture starts before each test, the game there to run; nothing here.
    virtual void startGame() {}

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

// A terminal test whose game runs in a tmux session of its own, as startGame starts it: the
// game alone, in a terminal of the session's own size, unless the fixture says otherwise.
template <typename Base = ::testing::Test>
class TmuxGameTest : public TerminalTest<Base> {
  protected:
    void startGame() override { session_ = std::make_unique<TmuxSession>(this->game()); }

    std::unique_ptr<TmuxSession> session_;
};

}  // namespace testsupport
