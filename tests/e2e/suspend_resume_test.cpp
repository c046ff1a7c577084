// Ctrl-Z in a shell with job control: the game gives the terminal back to the shell and
// stops; fg brings back exactly the picture it left, and the game goes on from where it was.
// A stopped game can be killed. All of it holds as well when the game is started by a wrapper
// (a script, `sh -c '...; true'`) that stays in the same job while it runs. Suspended while
// the terminal is too small, the game's sound stays paused until the terminal is large enough.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// The game in an interactive shell, started by its command line, directly or in a wrapper.
class GameInShell {
  public:
    GameInShell(const std::string& program, bool wrapped,
                const std::vector<std::string>& environment = {}) {
        SessionOptions options;
        options.program = program;
        options.interactiveShell = true;
        options.environment = environment;
        session_ = std::make_unique<TmuxSession>(options);
        if (!session_->waitForShellPrompts(1).has_value()) {
            ADD_FAILURE() << "no shell prompt:\n" << session_->capture().dump();
            return;
        }
        shellModes_ = session_->shellTerminalModes();
        EXPECT_FALSE(shellModes_.empty());
        session_->type(wrapped ? session_->wrappedCommandLine() : session_->commandLine());
        session_->pressEnter();
    }

    TmuxSession& session() { return *session_; }

    // Suspends the game and checks the shell has the terminal, as it had it before the game.
    void suspend() {
        session_->pressKey("C-z");
        const std::optional<std::vector<int>> statuses = nextPrompt();
        ASSERT_TRUE(statuses.has_value()) << "no shell prompt after Ctrl-Z:\n"
                                          << session_->capture().dump();
        EXPECT_EQ(statuses->back(), 128 + SIGTSTP) << "the game was not stopped";
        expectShellHasTheTerminal();
        const TmuxSession::WaitResult stopped = session_->waitForText("Stopped");
        ASSERT_TRUE(stopped.found) << stopped.screen.dump();
    }

    // Resumes the game and waits for `picture`, as the game left it, with the caret shown
    // again if a line is being typed and hidden otherwise.
    void resume(const CapturedScreen& picture, bool typingALine) {
        session_->type("fg");
        session_->pressEnter();
        const TmuxSession::WaitResult back =
            session_->waitFor([&](const CapturedScreen& screen) { return screen == picture; });
        ASSERT_TRUE(back.found) << "the picture after fg is not the one before Ctrl-Z; "
                                << describeScreens(picture, back.screen);
        EXPECT_EQ(session_->paneFormat("#{cursor_flag}"), typingALine ? "1" : "0")
            << (typingALine ? "no caret in the line" : "the cursor is shown in play");
    }

    void suspendAndResume(const CapturedScreen& picture, bool typingALine) {
        suspend();
        resume(picture, typingALine);
    }

    // The shell's next prompt, with the statuses of every command so far.
    std::optional<std::vector<int>> nextPrompt() {
        return session_->waitForShellPrompts(++prompts_);
    }

    // The modes the shell had before the game, the cursor shown and no scroll region left.
    // Under a wrapper the shell may show its prompt a moment before the game has shown the
    // cursor again, so that is waited for.
    void expectShellHasTheTerminal() {
        EXPECT_EQ(session_->shellTerminalModes(), shellModes_);
        const std::string settings = session_->shellTerminalSettings();
        for (const char* mode : {"echo", "icanon", "isig", "icrnl", "opost", "ixon"}) {
            EXPECT_TRUE(sttyModeIsOn(settings, mode)) << mode << " is off:\n" << settings;
        }
        EXPECT_EQ(session_->waitForPaneFormat("#{cursor_flag}", "1", milliseconds(1000)), "1")
            << "the cursor is left hidden";
        const std::string wholeScreen = "0-" + std::to_string(session_->rows() - 1);
        EXPECT_EQ(session_->waitForPaneFormat("#{scroll_region_upper}-#{scroll_region_lower}",
                                              wholeScreen, milliseconds(1000)),
                  wholeScreen);
    }

  private:
    std::unique_ptr<TmuxSession> session_;
    std::string shellModes_;
    std::size_t prompts_ = 1;
};

class SuspendAndResume : public TerminalTest<> {
  protected:
    void startGame() override { game_ = std::make_unique<GameInShell>(game(), false); }

    std::unique_ptr<GameInShell> game_;
};

TEST_F(SuspendAndResume, InTheMiddleOfANameAndAtATurnPrompt) {
    TmuxSession& session = game_->session();
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    session.type("Bo");
    const TmuxSession::WaitResult typed = session.waitForText(kNamePrompt + "Bo", 10, 5);
    ASSERT_TRUE(typed.found) << typed.screen.dump();
    game_->suspendAndResume(typed.screen, true);

    // The line being typed is still there to finish.
    session.type("b");
    session.pressEnter();
    ASSERT_TRUE(session.waitForText(kColourPrompt, 11, 5).found) << session.capture().dump();
    EXPECT_TRUE(showsText(session.capture(), 10, 5, kNamePrompt + "Bob", kBrightWhite));
    session.type("red");
    session.pressEnter();
    ASSERT_TRUE(session.waitForText("Bob has ", 20, 5).found) << session.capture().dump();
    session.pressKey("Space");
    // The picture to come back to is the arena as the game shows it, once its whole update
    // has reached the terminal.
    const TmuxSession::WaitResult arena = session.waitFor(
        [](const CapturedScreen& screen) { return showsWholeFirstArena(screen, "Bob"); });
    ASSERT_TRUE(arena.found) << arena.screen.dump();
    game_->suspendAndResume(arena.screen, false);

    // The turn the prompt asked for is played.
    const TmuxSession::WaitResult played = playFirstTurn(session);
    ASSERT_TRUE(played.found) << "no outcome after the key:\n" << played.screen.dump();
}

// How the game is started from the shell.
struct LaunchCase {
    const char* name;
    bool wrapped;
};

void PrintTo(const LaunchCase& c, std::ostream* out) {
    *out << c.name;
}

class JobControl : public TerminalTest<::testing::TestWithParam<LaunchCase>> {
  protected:
    void startGame() override {
        game_ = std::make_unique<GameInShell>(game(), GetParam().wrapped);
        ASSERT_TRUE(game_->session().waitForText(kNamePrompt, 10, 5).found)
            << game_->session().capture().dump();
    }

    std::unique_ptr<GameInShell> game_;
};

TEST_P(JobControl, TwentySuspendsInARowEachAnsweredByTheGame) {
    TmuxSession& session = game_->session();
    for (int cycle = 1; cycle <= 20; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        game_->suspendAndResume(session.capture(), true);
        // A key typed after fg is the game's: echoed at the prompt, and taken back.
        session.type("x");
        const TmuxSession::WaitResult echoed = session.waitForText(kNamePrompt + "x", 10, 5);
        ASSERT_TRUE(echoed.found) << "the game did not answer:\n" << echoed.screen.dump();
        session.pressKey("BSpace");
        const TmuxSession::WaitResult erased = session.waitForText(kNamePrompt + " ", 10, 5);
        ASSERT_TRUE(erased.found) << erased.screen.dump();
    }
}

TEST_P(JobControl, AStoppedGameIsKilledAtOnceAndTheShellKeepsASaneTerminal) {
    TmuxSession& session = game_->session();
    const std::optional<pid_t> pid = session.programPid();
    ASSERT_TRUE(pid.has_value()) << "the game did not start";
    game_->suspend();

    session.type("kill %1");
    session.pressEnter();
    const std::optional<milliseconds> took = waitForProcessEnd(*pid, milliseconds(1000));
    EXPECT_TRUE(took.has_value()) << "the game still runs a second after kill %1:\n"
                                  << session.capture().dump();
    ASSERT_TRUE(game_->nextPrompt().has_value()) << session.capture().dump();
    // The shell reports the job's end at its next prompt, and it no longer lists it.
    session.type("jobs; echo jobs-listed");
    session.pressEnter();
    ASSERT_TRUE(game_->nextPrompt().has_value()) << session.capture().dump();
    const TmuxSession::WaitResult listed = session.waitForText("jobs-listed");
    ASSERT_TRUE(listed.found) << listed.screen.dump();
    EXPECT_FALSE(listed.screen.contains("Stopped (tty output)")) << listed.screen.dump();
    game_->expectShellHasTheTerminal();
}

INSTANTIATE_TEST_SUITE_P(Launches, JobControl,
                         ::testing::Values(LaunchCase{"Directly", false},
                                           LaunchCase{"InAWrapper", true}),
                         [](const ::testing::TestParamInfo<LaunchCase>& testInfo) {
                             return testInfo.param.name;
                         });

// The samples SDL's disk driver writes, in real time, to a file of its own.
class RecordedSound {
  public:
    RecordedSound() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kazootron-sound-XXXXXX");
        const int file = mkstemp(pattern.data());
        if (file >= 0) {
            close(file);
            path_ = pattern;
        }
    }
    ~RecordedSound() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    RecordedSound(const RecordedSound&) = delete;
    RecordedSound& operator=(const RecordedSound&) = delete;

    std::vector<std::string> environment() const {
        return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + path_.string()};
    }
    std::uintmax_t size() const {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(path_, error);
        return error ? 0 : bytes;
    }
    // Waits until the file holds at least `bytes`; false if it does not within `timeout`.
    bool waitForSize(std::uintmax_t bytes, milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (size() < bytes) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
        return true;
    }
    // Whether anything but silence (all bytes zero, in any sample format SDL writes) was
    // written from `offset` on.
    bool soundedSince(std::uintmax_t offset) const {
        std::ifstream file(path_, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        return std::any_of(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(),
                           [](char byte) { return byte != 0; });
    }

  private:
    std::filesystem::path path_;
};

bool showsSizeRequest(const CapturedScreen& screen) {
    return screen.rowText(1).starts_with("Please make this terminal");
}

class SuspendedWhileTooSmall : public TerminalTest<> {};

// The title tune, held by a terminal too small to play in and then by a suspend, stays silent
// when the game is brought back to a terminal that is still too small, and plays on once the
// terminal is large enough.
TEST_F(SuspendedWhileTooSmall, TheSoundStaysPausedUntilTheTerminalIsLargeEnough) {
    const RecordedSound sound;
    GameInShell game(this->game(), false, sound.environment());
    TmuxSession& session = game.session();
    ASSERT_TRUE(session.waitForText("K A Z O O T R O N", 3, 12, milliseconds(5000)).found)
        << session.capture().dump();
    session.resize(60, 20);
    ASSERT_TRUE(session.waitFor(showsSizeRequest).found) << session.capture().dump();
    game.suspend();
    session.type("fg");
    session.pressEnter();
    ASSERT_TRUE(session.waitFor(showsSizeRequest).found) << session.capture().dump();

    // What SDL had rendered before the hold may still have been on its way to the file (it
    // writes through a stdio buffer); once several buffers more have been written, all that
    // follows was rendered after the return.
    const std::uintmax_t returned = sound.size();
    ASSERT_TRUE(sound.waitForSize(returned + 32 * 1024, milliseconds(3000)))
        << "the sound device writes nothing";
    const std::uintmax_t held = sound.size();
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_FALSE(sound.soundedSince(held)) << "the tune plays over the size request";

    session.resize(80, 25);
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    EXPECT_TRUE(sound.soundedSince(held)) << "the rest of the tune was never played";
}

}  // namespace
