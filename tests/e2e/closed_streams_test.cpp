// A game started with one of its standard streams closed, as `kazootron 2>&-` starts it. With
// standard error closed it plays, and its recording holds every key and replays whole; with
// standard input or output closed there is no terminal to play in, and it is refused with
// status 2, leaving no recording behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>

#include "recording/recording_format.h"
#include "support/game_screens.h"
#include "support/golden_games.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

int keysIn(const platform::Recording& recording) {
    int keys = 0;
    for (const platform::RecordedEvent& event : recording.events) {
        keys += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
    }
    return keys;
}

// A fresh directory for a recording, removed with everything in it afterwards.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        path_ = std::filesystem::temp_directory_path() /
                ("kazootron-closed-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

using ClosedStream = TerminalTest<>;

TEST_F(ClosedStream, StandardErrorLosesNoneOfTheRecording) {
    const ScratchDirectory directory;
    const std::filesystem::path file = directory / "game.kzr";
    std::string recordedArena;
    {
        SessionOptions options = gameWith({"--mute", "--record", file.string()});
        options.commandBefore = "exec 2>&-";
        TmuxSession session(options);
        // The bean made ("Bo", Enter, "red", Enter) and the key that leads to the arena.
        ASSERT_TRUE(startFight(session, "Bo", "red")) << session.capture().dump();
        recordedArena = session.capture().rowText(18);
        session.sendBytes("\x03");
        ASSERT_TRUE(session.waitForExit().has_value()) << "the game did not end";
    }
    const std::string text = readWholeFile(file);
    ASSERT_FALSE(text.empty()) << "the recording is empty";
    const platform::Recording recording = platform::parseRecording(text);
    EXPECT_EQ(keysIn(recording), 8) << text;

    // Replayed, it shows the same arena and says it came to its end with every key.
    SessionOptions options = gameWith({"--mute", "--replay", file.string(), "--speed", "8"});
    TmuxSession session(options);
    const TmuxSession::WaitResult ended =
        session.waitForText("End of the recording: 8 keys in ", 25, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    EXPECT_EQ(ended.screen.rowText(18), recordedArena);
    session.pressKey("Space");
    EXPECT_EQ(session.waitForExit(), 0);
}

// Help written to a closed standard output is an answer that could not be written, as it is
// for a program that opens nothing in the stream's place.
TEST_F(ClosedStream, HelpIntoStandardOutputIsAWriteThatFailed) {
    SessionOptions options = gameWith({"--help"});
    options.commandBefore = "exec 1>&-";
    TmuxSession session(options);
    EXPECT_EQ(session.waitForExit(), 1);
    const TmuxSession::WaitResult said =
        session.waitForText("kazootron: write error: Bad file descriptor", 1);
    ASSERT_TRUE(said.found) << said.screen.dump();
}

struct ClosedTerminalCase {
    const char* name;
    const char* closing;  // the shell's words that close the stream
};

void PrintTo(const ClosedTerminalCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosedTerminalStream : public TerminalTest<::testing::TestWithParam<ClosedTerminalCase>> {};

TEST_P(ClosedTerminalStream, IsRefusedWithStatusTwoAndNoRecording) {
    const ScratchDirectory directory;
    const std::filesystem::path file = directory / "game.kzr";
    SessionOptions options = gameWith({"--mute", "--record", file.string()});
    options.commandBefore = GetParam().closing;
    TmuxSession session(options);
    EXPECT_EQ(session.waitForExit(), 2);
    const TmuxSession::WaitResult said =
        session.waitForText("kazootron: this game is played in a terminal; run it from one.");
    ASSERT_TRUE(said.found) << said.screen.dump();
    EXPECT_FALSE(std::filesystem::exists(file)) << "a recording was left behind";
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedTerminalStream,
                         ::testing::Values(ClosedTerminalCase{"Input", "exec 0<&-"},
                                           ClosedTerminalCase{"Output", "exec 1>&-"}),
                         [](const ::testing::TestParamInfo<ClosedTerminalCase>& testInfo) {
                             return testInfo.param.name;
                         });

}  // namespace
