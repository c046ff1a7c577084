#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/game_player.h"
#include "support/tmux_session.h"

namespace testsupport {

// A test of the built game in a terminal: skipped where there is no tmux to give it one, and
// handed the game to run. A fixture with a SetUp of its own calls this one first and goes on
// only if ready().
template <typename Base = ::testing::Test>
class TerminalTest : public Base {
  protected:
    void SetUp() override {
        if (!TmuxSession::tmuxAvailable()) {
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it to give the "
                            "game a terminal";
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
