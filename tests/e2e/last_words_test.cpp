// Whatever way the game ends, it says what went wrong on its way out, once the terminal is
// given back: a recording that could not be written (here past a file size limit of nothing
// at all, so that its very first line fails) and a sound device that could not be opened,
// each once, Ctrl-C and the signals that end it included.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

struct EndCase {
    const char* name;
    std::string keyBytes;  // sent at the name prompt when there is no signal
    int signalNumber;
    int exitStatus;  // as the shell reports it
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class LastWords : public TerminalTest<::testing::TestWithParam<EndCase>> {
  protected:
    void startGame() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("kazootron-last-words-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

TEST_P(LastWords, TheRecordingsStopAndTheMissingSoundAreSaidOnceAfterTheTerminalIsGivenBack) {
    const EndCase& c = GetParam();
    const std::filesystem::path file = directory_ / "full.kzr";
    SessionOptions options;
    // The limit is the game's alone: the shell around it keeps writing its own files. With
    // SIGXFSZ ignored, a write past the limit fails with "File too large".
    options.program = "/bin/sh";
    options.arguments = {"-c", "ulimit -f 0 && trap '' XFSZ && exec \"$0\" \"$@\"", game(),
                         "--record", file.string()};
    options.environment = {"SDL_AUDIODRIVER=no-such-driver"};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    if (c.signalNumber != 0) {
        session.signalProgram(c.signalNumber);
    } else {
        session.sendBytes(c.keyBytes);
    }
    const std::optional<int> status = session.waitForExit(std::chrono::milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "the game did not end:\n" << session.capture().dump();
    EXPECT_EQ(*status, c.exitStatus);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());

    const std::string stopped =
        "kazootron: " + file.string() + ":1: the recording stopped here: File too large";
    const std::string noSound =
        "kazootron: no sound device could be opened, so the game played "
        "silent. To hear it, ";
    // The pane's bytes reach the test a moment after the program has ended.
    std::string output = session.recordedOutput();
    for (int look = 0; look < 200 && output.find(TmuxSession::kEndMarker) == std::string::npos;
         ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        output = session.recordedOutput();
    }
    EXPECT_EQ(occurrences(output, stopped), 1U) << output;
    EXPECT_EQ(occurrences(output, noSound), 1U) << output;
    // Both come after the last of the game's own output: the cursor shown again.
    const std::size_t givenBack = output.rfind("\x1b[?25h");
    ASSERT_NE(givenBack, std::string::npos);
    EXPECT_GT(output.find(stopped), givenBack);
    EXPECT_GT(output.find(noSound), givenBack);
}

INSTANTIATE_TEST_SUITE_P(Ends, LastWords,
                         ::testing::Values(EndCase{"Quit", "QUIT\r", 0, 1},
                                           EndCase{"CtrlC", "\x03", 0, 128 + SIGINT},
                                           EndCase{"Terminate", "", SIGTERM, 128 + SIGTERM},
                                           EndCase{"HangUp", "", SIGHUP, 128 + SIGHUP}),
                         [](const ::testing::TestParamInfo<EndCase>& testInfo) {
                             return testInfo.param.name;
                         });

}  // namespace
