// However the game ends, the terminal is given back as it was found: the same modes, the
// cursor shown, the colours and the scroll region reset, and the game's last picture left in
// view.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/stty_words.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;

// The terminal's own modes that a program could leave changed, as tmux sees them, and their
// values in a fresh terminal.
constexpr const char* kTerminalFlags =
    "alternate=#{alternate_on} cursor=#{cursor_flag} insert=#{insert_flag} "
    "keypad=#{keypad_flag} cursor-keys=#{keypad_cursor_flag} mouse=#{mouse_any_flag} "
    "origin=#{origin_flag} wrap=#{wrap_flag}";
constexpr const char* kFreshTerminalFlags =
    "alternate=0 cursor=1 insert=0 keypad=0 cursor-keys=0 mouse=0 origin=0 wrap=1";

// The last of the game's output before the shell's marker holds a reset of the scroll region
// to the whole screen (`rows` rows), and after it nothing sets a region or a colour or hides
// the cursor again, and the cursor is shown.
void expectResetIsTheLastWord(const std::string& output, int rows) {
    const std::size_t marker = output.rfind(TmuxSession::kEndMarker);
    ASSERT_NE(marker, std::string::npos) << "the recording has no end marker";
    const std::string ending = output.substr(0, marker);
    // Every "ESC [ rows r", the setting of a scroll region; the last one found.
    std::optional<std::size_t> lastRegionAt;
    std::string region;
    for (std::size_t at = ending.find("\x1b["); at != std::string::npos;
         at = ending.find("\x1b[", at + 1)) {
        const std::size_t end = ending.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && ending[end] == 'r') {
            lastRegionAt = at;
            region = ending.substr(at + 2, end - at - 2);
        }
    }
    ASSERT_TRUE(lastRegionAt.has_value()) << "the scroll region is never reset";
    EXPECT_TRUE(region.empty() || region == "1;" + std::to_string(rows))
        << "the last region set is " << region;
    const std::string after = ending.substr(*lastRegionAt);
    for (const char* undone : {"\x1b[?25l", "\x1b[38;", "\x1b[48;"}) {
        EXPECT_EQ(after.find(undone), std::string::npos)
            << "written after the last reset of the scroll region: " << std::string(undone + 1);
    }
    EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "the cursor is not shown";
}

// The modes are those the game found, the terminal's flags are fresh again, no scroll region
// is left set (the shell's prompt on the last row would never scroll), and what the shell
// writes next comes in the terminal's default colours.
void expectTerminalGivenBack(TmuxSession& session) {
    const std::string before = session.terminalModesBefore();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(session.terminalModesAfter(), before);
    const std::vector<std::string> settings = wordsOf(session.terminalSettingsAfter());
    for (const char* mode : {"echo", "icanon", "isig", "icrnl", "opost"}) {
        EXPECT_TRUE(hasWord(settings, mode)) << mode << " is off:\n"
                                             << session.terminalSettingsAfter();
    }
    EXPECT_EQ(session.paneFormat(kTerminalFlags), kFreshTerminalFlags);
    EXPECT_EQ(session.paneFormat("#{scroll_region_upper}-#{scroll_region_lower}"),
              "0-" + std::to_string(session.rows() - 1));

    const TmuxSession::WaitResult marked = session.waitForText(TmuxSession::kEndMarker);
    ASSERT_TRUE(marked.found) << "the shell wrote nothing after the game:\n"
                              << marked.screen.dump();
    int markerRow = 0;
    for (int row = 1; row <= marked.screen.rows(); ++row) {
        if (marked.screen.rowText(row).starts_with(TmuxSession::kEndMarker)) {
            markerRow = row;
        }
    }
    ASSERT_EQ(markerRow, 25) << "the shell's output is not under the picture:\n"
                             << marked.screen.dump();
    for (int column = 1; column <= static_cast<int>(TmuxSession::kEndMarker.size()); ++column) {
        const TerminalCell& cell = marked.screen.cell(25, column);
        EXPECT_EQ(cell.foreground, kDefaultColour) << "column " << column;
        EXPECT_EQ(cell.background, kDefaultColour) << "column " << column;
        EXPECT_FALSE(cell.bold || cell.blink) << "column " << column;
    }
    expectResetIsTheLastWord(session.recordedOutput(), session.rows());
}

// The title picture the program left, found where it stands: a shell reports a program
// killed by a signal on the row under the picture, and a program's last message goes there
// too, and either scrolls the picture up one row. Gives the rows it was scrolled by.
int titlePictureScroll(const CapturedScreen& screen) {
    for (int scroll = 0; scroll <= 1; ++scroll) {
        if (screen.text(3 - scroll, 12, 17) == "K A Z O O T R O N") {
            return scroll;
        }
    }
    ADD_FAILURE() << "no title on row 3 or 2";
    return 0;
}

void expectTitlePicture(const CapturedScreen& screen, int scroll) {
    EXPECT_TRUE(showsText(screen, 3 - scroll, 12, "K A Z O O T R O N", kYellow));
    for (const int row : {5, 22}) {
        EXPECT_TRUE(showsText(screen, row - scroll, 1, kFullBar, kMagenta)) << "row " << row;
    }
    for (int row = 2; row <= 21; ++row) {
        if (row != 5) {
            EXPECT_TRUE(showsText(screen, row - scroll, 1, "██", kMagenta)) << "row " << row;
            EXPECT_TRUE(showsText(screen, row - scroll, 79, "██", kMagenta)) << "row " << row;
        }
    }
}

// A game ended at its name prompt, with `typed` typed there, by the bytes of a key or by a
// signal sent to the game.
struct GameEndCase {
    const char* name;
    std::string typed;
    std::string keyBytes;  // sent when there is no signal
    int signalNumber;
    int exitStatus;  // as the shell reports it
    int scroll;      // 1 when the shell reports the signal under the picture
};

void PrintTo(const GameEndCase& c, std::ostream* out) {
    *out << c.name;
}

class GameEnd : public TerminalTest<::testing::TestWithParam<GameEndCase>> {};
using GameEndPlain = TerminalTest<>;

TEST_P(GameEnd, GivesTheTerminalBackWithTheNamePromptInView) {
    const GameEndCase& c = GetParam();
    TmuxSession session(game());
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    session.type(c.typed);
    ASSERT_TRUE(came(session.waitForText(kNamePrompt + c.typed, 10, 5)));
    if (c.signalNumber != 0) {
        session.signalProgram(c.signalNumber);
    } else {
        session.sendBytes(c.keyBytes);
    }
    const std::optional<int> status = session.waitForExit(std::chrono::milliseconds(3000));
    ASSERT_TRUE(status.has_value()) << "the game did not end:\n" << session.capture().dump();
    EXPECT_EQ(*status, c.exitStatus);
    expectTerminalGivenBack(session);

    const CapturedScreen last = session.capture();
    const ScreenOnFailure report(last, "the game left");
    const int scroll = titlePictureScroll(last);
    EXPECT_EQ(scroll, c.scroll);
    expectTitlePicture(last, scroll);
    EXPECT_TRUE(showsText(last, 10 - scroll, 5, kNamePrompt + c.typed, kBrightWhite));
    // Nothing of the creation screen was drawn.
    EXPECT_TRUE(showsText(last, 11 - scroll, 1, kTitleSideLine, kMagenta));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GameEnd,
    ::testing::Values(GameEndCase{"Quit", "Quit", "\r", 0, 0, 0},
                      GameEndCase{"Exit", "exit", "\r", 0, 0, 0},
                      GameEndCase{"CtrlC", "Bo", "\x03", 0, 128 + SIGINT, 0},
                      GameEndCase{"CtrlBackslash", "Bo", "\x1c", 0, 128 + SIGQUIT, 1},
                      GameEndCase{"Interrupt", "Bo", "", SIGINT, 128 + SIGINT, 0},
                      GameEndCase{"Terminate", "Bo", "", SIGTERM, 128 + SIGTERM, 1},
                      GameEndCase{"HangUp", "Bo", "", SIGHUP, 128 + SIGHUP, 1},
                      GameEndCase{"Quit_Signal", "Bo", "", SIGQUIT, 128 + SIGQUIT, 1},
                      // The shell says nothing of a broken pipe, and names the others.
                      GameEndCase{"BrokenPipe", "Bo", "", SIGPIPE, 128 + SIGPIPE, 0},
                      GameEndCase{"UserSignal1", "Bo", "", SIGUSR1, 128 + SIGUSR1, 1},
                      GameEndCase{"UserSignal2", "Bo", "", SIGUSR2, 128 + SIGUSR2, 1},
                      GameEndCase{"AlarmClock", "Bo", "", SIGALRM, 128 + SIGALRM, 1},
                      GameEndCase{"CpuTimeLimit", "Bo", "", SIGXCPU, 128 + SIGXCPU, 1},
                      GameEndCase{"RealTime", "Bo", "", SIGRTMIN + 1, 128 + SIGRTMIN + 1, 1}),
    [](const ::testing::TestParamInfo<GameEndCase>& testInfo) { return testInfo.param.name; });

// A recording that grows past the file size limit (`ulimit -f`, 512-byte blocks in sh) loses
// its last records, not the game: the write that does not fit fails, the game plays on, and
// when it ends it says where the recording stopped.
TEST_F(GameEndPlain, RecordingPastTheFileSizeLimitStopsTheRecordingNotTheGame) {
    // A short name, so that the message fits on the row under the picture.
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("kazootron-file-limit-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    SessionOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", "cd \"$1\" && ulimit -f 1 && exec \"$0\" --mute --record g.kzr",
                         game(), directory.string()};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    // Some forty keys, about a kilobyte of records.
    for (int pair = 0; pair < 20; ++pair) {
        session.type("a");
        session.pressKey("BSpace");
    }
    session.type("Quit");
    ASSERT_TRUE(session.waitForText(kNamePrompt + "Quit", 10, 5).found) << session.capture().dump();
    session.pressEnter();
    const std::optional<int> status = session.waitForExit(std::chrono::milliseconds(3000));
    std::filesystem::remove_all(directory);
    ASSERT_TRUE(status.has_value()) << "the game did not end:\n" << session.capture().dump();
    EXPECT_EQ(*status, 1);
    expectTerminalGivenBack(session);
    const CapturedScreen last = session.capture();
    const ScreenOnFailure report(last, "the game left");
    // The line it stopped at depends on how long each record's times are.
    const std::string message = last.rowText(24);
    EXPECT_TRUE(message.starts_with("kazootron: g.kzr:")) << message;
    EXPECT_NE(message.find(": the recording stopped here: File too large"), std::string::npos)
        << message;
    expectTitlePicture(last, titlePictureScroll(last));
}

// The failing stand-in shows the title, takes a key, then fails in the named way.
struct FailureCase {
    const char* failure;
    int exitStatus;
    const char* message;  // the program's own last words, or nothing for the shell's
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.failure;
}

class Failure : public TerminalTest<::testing::TestWithParam<FailureCase>> {};

TEST_P(Failure, GivesTheTerminalBackWithTheTitleInView) {
    const std::string failing = failingProgram();
    ASSERT_FALSE(failing.empty()) << "KAZOOTRON_FAILING_BINARY should name the failing program";
    const FailureCase& c = GetParam();
    SessionOptions options;
    options.program = failing;
    options.arguments = {c.failure};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText("K A Z O O T R O N", 3, 12).found) << session.capture().dump();
    session.pressKey("Space");
    const std::optional<int> status = session.waitForExit(std::chrono::milliseconds(3000));
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.capture().dump();
    EXPECT_EQ(*status, c.exitStatus);
    expectTerminalGivenBack(session);

    const CapturedScreen last = session.capture();
    const ScreenOnFailure report(last, "the program left");
    const int scroll = titlePictureScroll(last);
    EXPECT_EQ(scroll, 1) << "nothing was written under the picture";
    expectTitlePicture(last, scroll);
    if (!std::string(c.message).empty()) {
        EXPECT_EQ(last.rowText(24), c.message + std::string(80 - std::strlen(c.message), ' '));
        EXPECT_EQ(last.cell(24, 1).foreground, kDefaultColour);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Failure,
    ::testing::Values(FailureCase{"illegal", 1, "Illegal function call"},
                      FailureCase{"exception", 1, "kazootron: something went wrong"},
                      FailureCase{"uncaught", 128 + SIGABRT, ""},
                      FailureCase{"abort", 128 + SIGABRT, ""},
                      FailureCase{"segv", 128 + SIGSEGV, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.failure; });

// A show's banner flood ended by a key or a signal while it scrolls the text area within a
// scroll region of its own.
struct FloodEndCase {
    const char* name;
    std::string keyBytes;  // sent when there is no signal
    int signalNumber;
};

void PrintTo(const FloodEndCase& c, std::ostream* out) {
    *out << c.name;
}

class FloodEnd : public TerminalTest<::testing::TestWithParam<FloodEndCase>> {};

TEST_P(FloodEnd, GivesTheTerminalBackWithNoScrollRegionLeft) {
    const std::string failing = failingProgram();
    ASSERT_FALSE(failing.empty()) << "KAZOOTRON_FAILING_BINARY should name the failing program";
    const FloodEndCase& c = GetParam();
    SessionOptions options;
    options.program = failing;
    options.arguments = {"flood"};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText("K A Z O O T R O N", 3, 12).found) << session.capture().dump();
    session.pressKey("Space");
    ASSERT_TRUE(session.waitForText("MEAN  POWER!").found) << session.capture().dump();
    if (c.signalNumber != 0) {
        session.signalProgram(c.signalNumber);
    } else {
        session.sendBytes(c.keyBytes);
    }
    const std::optional<int> status = session.waitForExit(std::chrono::milliseconds(3000));
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.capture().dump();
    const int signalNumber = c.signalNumber != 0 ? c.signalNumber : SIGINT;
    EXPECT_EQ(*status, 128 + signalNumber);
    expectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FloodEnd,
    ::testing::Values(FloodEndCase{"CtrlC", "\x03", 0}, FloodEndCase{"Interrupt", "", SIGINT},
                      FloodEndCase{"Terminate", "", SIGTERM}, FloodEndCase{"HangUp", "", SIGHUP}),
    [](const ::testing::TestParamInfo<FloodEndCase>& testInfo) { return testInfo.param.name; });

}  // namespace
