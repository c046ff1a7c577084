// A sound device that does not answer never holds the game: SDL's disk driver writing into a
// pipe that nobody reads blocks as it opens, and the game must draw, take keys and end on
// Ctrl-C all the same, silent, saying so once when it ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// A named pipe for the sound device, with a reader that the test can start and take away.
class SoundPipe {
  public:
    SoundPipe()
        : path_(std::filesystem::temp_directory_path() /
                ("kazootron-sound-" + std::to_string(getpid()) + "-" + std::to_string(counter_++) +
                 ".fifo")) {
        std::filesystem::remove(path_);
        made_ = mkfifo(path_.c_str(), 0600) == 0;
    }
    ~SoundPipe() {
        stopReading();
        std::filesystem::remove(path_);
    }
    SoundPipe(const SoundPipe&) = delete;
    SoundPipe& operator=(const SoundPipe&) = delete;

    bool made() const { return made_; }
    std::vector<std::string> environment() const {
        return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + path_.string()};
    }

    // Reads and throws away whatever the game writes, until stopReading.
    void startReading() {
        reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        reading_ = true;
        thread_ = std::thread([this] {
            char buffer[65536];
            while (reading_) {
                pollfd ready{reader_, POLLIN, 0};
                if (poll(&ready, 1, 20) > 0) {
                    [[maybe_unused]] const ssize_t read = ::read(reader_, buffer, sizeof buffer);
                }
            }
        });
    }
    // The reader goes away: the game's next write to the pipe fails, and its next opening
    // waits for a reader that never comes.
    void stopReading() {
        if (!thread_.joinable()) {
            return;
        }
        reading_ = false;
        thread_.join();
        close(reader_);
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
    bool made_ = false;
    int reader_ = -1;
    std::atomic<bool> reading_{false};
    std::thread thread_;
};

class SoundDevice : public TerminalTest<> {
  protected:
    SessionOptions withPipe(const SoundPipe& pipe) const {
        SessionOptions options;
        options.program = game();
        // Replaces the session's own driver, which always opens.
        options.environment = pipe.environment();
        return options;
    }
};

TEST_F(SoundDevice, ThatNeverAnswersDelaysNothingAndCtrlCEndsTheGame) {
    const SoundPipe pipe;
    ASSERT_TRUE(pipe.made());
    TmuxSession session(withPipe(pipe));
    ASSERT_TRUE(session.waitForText("K A Z O O T R O N", 3, 12, milliseconds(1000)).found)
        << session.capture().dump();
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    session.type("Bo");
    ASSERT_TRUE(session.waitForText(kNamePrompt + "Bo", 10, 5, milliseconds(1000)).found)
        << session.capture().dump();
    session.sendBytes("\x03");
    EXPECT_EQ(session.waitForExit(milliseconds(1000)), 128 + SIGINT);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
}

TEST_F(SoundDevice, ThatNeverAnswersIsNamedOnceWhenTheGameEnds) {
    const SoundPipe pipe;
    ASSERT_TRUE(pipe.made());
    TmuxSession session(withPipe(pipe));
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    // The device has had its second to answer.
    std::this_thread::sleep_for(milliseconds(1200));
    session.type("QUIT");
    session.pressEnter();
    EXPECT_EQ(session.waitForExit(milliseconds(2000)), 0);
    const CapturedScreen last = session.capture();
    const ScreenOnFailure report(last, "the game left");
    // The line is longer than a row: the terminal wraps it over the rows below the picture.
    std::string rows;
    for (int row = 1; row <= last.rows(); ++row) {
        rows += last.rowText(row);
    }
    EXPECT_NE(rows.find("kazootron: the sound device did not answer within a second, so the game "
                        "played silent. To hear it, check that the sound system is running, then "
                        "play again."),
              std::string::npos);
    EXPECT_FALSE(last.contains("went away"));
}

TEST_F(SoundDevice, WhoseReaderGoesAwayMidGameLeavesTheGamePlayingSilent) {
    SoundPipe pipe;
    ASSERT_TRUE(pipe.made());
    pipe.startReading();
    TmuxSession session(withPipe(pipe));
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    // The title tune is over and the device is at rest: the first turn's tone must open it
    // again, where there is no reader any more.
    std::this_thread::sleep_for(milliseconds(1500));
    pipe.stopReading();
    ASSERT_TRUE(startFight(session, "Bo", "red")) << session.capture().dump();
    const TmuxSession::WaitResult turn = playFirstTurn(session);
    ASSERT_TRUE(turn.found) << "the game stopped at its first tone:\n" << turn.screen.dump();
    session.sendBytes("\x03");
    EXPECT_EQ(session.waitForExit(milliseconds(1000)), 128 + SIGINT);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
}

}  // namespace
