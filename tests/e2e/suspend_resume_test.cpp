// Ctrl-Z in a shell with job control: the game gives the terminal back to the shell and
// stops; fg brings back exactly the picture it left, and the game goes on from where it was.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;

class SuspendAndResume : public TerminalTest<> {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        if (!ready()) {
            return;
        }
        SessionOptions options;
        options.program = game();
        options.interactiveShell = true;
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->waitForShellPrompts(1).has_value()) << session_->capture().dump();
        shellModes_ = session_->shellTerminalModes();
        ASSERT_FALSE(shellModes_.empty());
        session_->type(session_->commandLine());
        session_->pressEnter();
    }

    // Suspends the game showing `picture` and checks the shell has the terminal, as it had it
    // before the game; then resumes it and waits for the same picture, with the caret shown
    // again if a line is being typed and hidden otherwise.
    void suspendAndResume(const CapturedScreen& picture, bool typingALine) {
        ++prompts_;
        session_->pressKey("C-z");
        const std::optional<std::vector<int>> statuses = session_->waitForShellPrompts(prompts_);
        ASSERT_TRUE(statuses.has_value()) << "no shell prompt after Ctrl-Z:\n"
                                          << session_->capture().dump();
        EXPECT_EQ(statuses->back(), 128 + SIGTSTP) << "the game was not stopped";
        EXPECT_EQ(session_->shellTerminalModes(), shellModes_);
        const std::string settings = session_->shellTerminalSettings();
        for (const char* mode : {"echo", "icanon", "isig", "icrnl", "opost"}) {
            EXPECT_TRUE(sttyModeIsOn(settings, mode)) << mode << " is off:\n" << settings;
        }
        const TmuxSession::WaitResult stopped = session_->waitForText("Stopped");
        EXPECT_TRUE(stopped.found) << stopped.screen.dump();
        EXPECT_EQ(session_->paneFormat("#{cursor_flag}"), "1") << "the cursor is left hidden";

        session_->type("fg");
        session_->pressEnter();
        const TmuxSession::WaitResult back =
            session_->waitFor([&](const CapturedScreen& screen) { return screen == picture; });
        EXPECT_TRUE(back.found) << "the picture before:\n"
                                << picture.dump() << "and after fg:\n"
                                << back.screen.dump();
        EXPECT_EQ(session_->paneFormat("#{cursor_flag}"), typingALine ? "1" : "0")
            << (typingALine ? "no caret in the line" : "the cursor is shown in play");
    }

    std::unique_ptr<TmuxSession> session_;
    std::string shellModes_;
    std::size_t prompts_ = 1;
};

TEST_F(SuspendAndResume, InTheMiddleOfANameAndAtATurnPrompt) {
    ASSERT_TRUE(session_->waitForText(kNamePrompt, 10, 5).found) << session_->capture().dump();
    session_->type("Bo");
    const TmuxSession::WaitResult typed = session_->waitForText(kNamePrompt + "Bo", 10, 5);
    ASSERT_TRUE(typed.found) << typed.screen.dump();
    suspendAndResume(typed.screen, true);

    // The line being typed is still there to finish.
    session_->type("b");
    session_->pressEnter();
    ASSERT_TRUE(session_->waitForText(kColourPrompt, 11, 5).found) << session_->capture().dump();
    EXPECT_TRUE(showsText(session_->capture(), 10, 5, kNamePrompt + "Bob", kBrightWhite));
    session_->type("red");
    session_->pressEnter();
    ASSERT_TRUE(session_->waitForText("Bob has ", 20, 5).found) << session_->capture().dump();
    session_->pressKey("Space");
    const TmuxSession::WaitResult arena = session_->waitForText(firstTurnPrompt("Bob"), 18, 3);
    ASSERT_TRUE(arena.found) << arena.screen.dump();
    suspendAndResume(arena.screen, false);

    // The turn the prompt asked for is played.
    const TmuxSession::WaitResult played = playFirstTurn(*session_);
    EXPECT_TRUE(played.found) << "no outcome after the key:\n" << played.screen.dump();
}

}  // namespace
