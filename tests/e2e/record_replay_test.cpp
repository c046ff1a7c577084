// A game recorded in a terminal and played back from its file in another: the replay must show
// every screen the player saw when pressing each key, in its colours, and end on the recorded
// game's last picture with a line below it. A recording cut off by Ctrl-C, a hang-up or a kill
// keeps every key up to that moment, and replays to there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "recording/recording_format.h"
#include "support/game_screens.h"
#include "support/golden_games.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

const std::string kEndLine = "End of the recording: ";

// A fresh directory for the recordings, removed with everything in it afterwards.
class RecordingDirectory {
  public:
    RecordingDirectory() {
        directory_ =
            std::filesystem::temp_directory_path() /
            ("kazootron-recordings-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(directory_);
    }
    ~RecordingDirectory() { std::filesystem::remove_all(directory_); }
    std::filesystem::path operator/(const std::string& name) const { return directory_ / name; }

  private:
    static inline int counter_ = 0;
    std::filesystem::path directory_;
};

// The picture once the game waits for a key; nothing if it never did. The game has written all
// of it before it waits, and tmux shows it once it has read it: two pictures alike, the second
// looked at a whole tmux command after the first, while the game waits, are what it shows.
std::optional<CapturedScreen> settledScreen(const TmuxSession& session,
                                            milliseconds timeout = milliseconds(60000)) {
    const std::optional<pid_t> game = session.programPid();
    if (!game) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitsForAKey(*game)) {
            const CapturedScreen first = session.capture();
            const CapturedScreen second = session.capture();
            if (first == second && waitsForAKey(*game)) {
                return second;
            }
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return std::nullopt;
}

// Waits until the game has read more than `before` bytes: the key pressed last is then its
// own, and a picture looked at after it is not the one before the key.
bool waitUntilTaken(pid_t game, std::uint64_t before, milliseconds timeout = milliseconds(60000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::uint64_t> read = bytesRead(game);
        if (!read) {
            return false;
        }
        if (*read > before) {
            return true;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    return false;
}

bool sameRows(const CapturedScreen& a, const CapturedScreen& b, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= a.columns(); ++column) {
            if (!(a.cell(row, column) == b.cell(row, column))) {
                return false;
            }
        }
    }
    return true;
}

// Presses keys the way a player does, each once the game waits for it, keeping the picture it
// waited with, and goes on once the game has taken the key. A player who looks at each picture
// for a while before the key makes a recording whose replay shows each picture as long. Each
// key of this game changes the picture; a player who sees the same one after several keys in
// a row stops there, with what it saw, rather than press on into a game that went nowhere.
class ScriptedPlayer {
  public:
    static constexpr int kKeysWithoutChange = 3;

    explicit ScriptedPlayer(TmuxSession& session, milliseconds lookingTime = milliseconds(0))
        : session_(session), lookingTime_(lookingTime) {}

    ::testing::AssertionResult press(const std::string& key) {
        const std::optional<CapturedScreen> shown = settledScreen(session_);
        if (!shown) {
            return ::testing::AssertionFailure()
                   << "the picture never settled before the key " << key << ":\n"
                   << session_.capture().dump();
        }
        unchangedKeys_ = !seen_.empty() && *shown == seen_.back() ? unchangedKeys_ + 1 : 0;
        seen_.push_back(*shown);
        if (unchangedKeys_ >= kKeysWithoutChange) {
            return ::testing::AssertionFailure()
                   << "the picture stayed the same through the last " << unchangedKeys_
                   << " keys; before the key " << key << " it was:\n"
                   << shown->dump();
        }
        std::this_thread::sleep_for(lookingTime_);
        const std::optional<pid_t> game = session_.programPid();
        const std::optional<std::uint64_t> before = game ? bytesRead(*game) : std::nullopt;
        if (!before) {
            return ::testing::AssertionFailure() << "no game to press " << key << " in";
        }
        if (key == "Enter" || key == "Space") {
            session_.pressKey(key);
        } else {
            session_.type(key);
        }
        if (!waitUntilTaken(*game, *before)) {
            return ::testing::AssertionFailure() << "the game never read the key " << key << ":\n"
                                                 << session_.capture().dump();
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult typeLine(const std::string& line) {
        for (const char c : line) {
            ::testing::AssertionResult pressed = press(std::string(1, c));
            if (!pressed) {
                return pressed;
            }
        }
        return press("Enter");
    }
    const std::vector<CapturedScreen>& seen() const { return seen_; }

  private:
    TmuxSession& session_;
    milliseconds lookingTime_;
    std::vector<CapturedScreen> seen_;
    int unchangedKeys_ = 0;
};

int keysIn(const platform::Recording& recording) {
    int keys = 0;
    for (const platform::RecordedEvent& event : recording.events) {
        keys += std::holds_alternative<platform::RecordedKey>(event.what) ? 1 : 0;
    }
    return keys;
}

using RecordAndReplay = TerminalTest<>;

// A short game, so that the replay at the game's own pace stays short too: the bean made, a few
// turns of the fight, then the player leaves with Ctrl-C. Whole games are replayed screen for
// screen on the test back end, and the golden game to its end in the terminal below.
constexpr int kTurnKeys = 6;

TEST_F(RecordAndReplay, AGameReplaysWithEveryScreenTheRecordedPlayerSaw) {
    const RecordingDirectory directory;
    const std::filesystem::path file = directory / "short-game.kzr";

    std::vector<CapturedScreen> recorded;
    std::optional<CapturedScreen> recordedLast;
    {
        SessionOptions options = gameWith({"--mute", "--record", file.string()});
        TmuxSession session(options);
        ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
        // Each picture shown long enough in the replay for the test to look at it there.
        ScriptedPlayer player(session, milliseconds(350));
        ASSERT_TRUE(player.typeLine("Bo"));
        ASSERT_TRUE(player.typeLine("red"));
        for (int turnKey = 0; turnKey < kTurnKeys; ++turnKey) {
            ASSERT_TRUE(player.press("Space"));
        }
        recordedLast = settledScreen(session);
        ASSERT_TRUE(recordedLast.has_value()) << "the picture never settled";
        session.sendBytes("\x03");
        ASSERT_TRUE(session.waitForExit().has_value()) << "the game did not end";
        recorded = player.seen();
    }
    const std::string text = readWholeFile(file);
    const platform::Recording recording = platform::parseRecording(text);
    EXPECT_EQ(keysIn(recording), static_cast<int>(recorded.size()));
    EXPECT_EQ(recording.header.terminalColumns, 80);
    EXPECT_EQ(recording.header.terminalRows, 25);
    std::cout << "A game of " << recorded.size() << " keys: a recording of " << text.size()
              << " bytes in " << recording.events.size() + 1 << " lines\n";

    // The replay, with a player who keeps typing now and then: it must change nothing.
    SessionOptions options = gameWith({"--mute", "--replay", file.string()});
    TmuxSession session(options);
    for (std::size_t key = 0; key < recorded.size(); ++key) {
        const TmuxSession::WaitResult shown =
            session.waitFor([&](const CapturedScreen& screen) { return screen == recorded[key]; },
                            milliseconds(30000));
        ASSERT_TRUE(shown.found) << "the replay never showed the screen of key " << key + 1
                                 << " of " << recorded.size() << "; "
                                 << describeScreens(recorded[key], shown.screen);
        if (key % 4 == 2) {
            // Not one of the watching keys, which would pause, step or leave.
            session.type("x");
        }
    }
    const TmuxSession::WaitResult ended = session.waitForText(kEndLine, 25, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    EXPECT_TRUE(sameRows(ended.screen, *recordedLast, 1, 24))
        << "the last picture differs in rows 1-24 (row 25 is the end line); "
        << describeScreens(*recordedLast, ended.screen);
    EXPECT_TRUE(ended.screen.rowText(25).starts_with(kEndLine + std::to_string(recorded.size()) +
                                                     " keys in "))
        << ended.screen.rowText(25);
    // It stays there until the player presses a key.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(session.waitForExit(milliseconds(10)).has_value());
    session.pressKey("Space");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
}

struct Interruption {
    const char* name;
    const char* keyBytes;  // typed by the player, or else
    int signalNumber;      // sent to the game
    // The start of one more record, as a crash or a full disk in the middle of its write
    // leaves it at the end of the file.
    const char* cutWrite = "";
};

void PrintTo(const Interruption& c, std::ostream* out) {
    *out << c.name;
}

class InterruptedRecording : public TerminalTest<::testing::TestWithParam<Interruption>> {};

TEST_P(InterruptedRecording, KeepsEveryKeyAndReplaysToTheMomentItStopped) {
    const Interruption& c = GetParam();
    const RecordingDirectory directory;
    const std::filesystem::path file = directory / "cut-short.kzr";
    std::optional<CapturedScreen> lastSeen;
    {
        SessionOptions options = gameWith({"--mute", "--record", file.string()});
        TmuxSession session(options);
        ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
        ScriptedPlayer player(session);
        ASSERT_TRUE(player.typeLine("Al"));
        ASSERT_TRUE(player.typeLine("red"));
        for (int turnKey = 0; turnKey < 3; ++turnKey) {
            ASSERT_TRUE(player.press("Space"));
        }
        lastSeen = settledScreen(session);
        ASSERT_TRUE(lastSeen.has_value());
        if (c.signalNumber != 0) {
            session.signalProgram(c.signalNumber);
        } else {
            session.sendBytes(c.keyBytes);
        }
        ASSERT_TRUE(session.waitForExit().has_value()) << "the game did not end";
    }
    std::ofstream(file, std::ios::app | std::ios::binary) << c.cutWrite;
    const platform::Recording recording = platform::parseRecording(readWholeFile(file));
    EXPECT_EQ(keysIn(recording), 10) << "Al, Enter, red, Enter and three turn keys";

    // Played back fast, it stops on the picture the player last saw, and says where it was cut.
    SessionOptions options = gameWith({"--replay", file.string(), "--speed", "8"});
    TmuxSession session(options);
    const std::string endLine = std::string(c.cutWrite).empty()
                                    ? kEndLine + "10 keys"
                                    : "End of the recording, cut at line " +
                                          std::to_string(recording.events.size() + 2) + ": 10 keys";
    EXPECT_EQ(recording.cutShortLine,
              std::string(c.cutWrite).empty() ? 0 : static_cast<int>(recording.events.size()) + 2);
    const TmuxSession::WaitResult ended = session.waitForText(endLine, 25, 1);
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    EXPECT_TRUE(sameRows(ended.screen, *lastSeen, 1, 24))
        << "the last picture differs in rows 1-24 (row 25 is the end line); "
        << describeScreens(*lastSeen, ended.screen);
    session.pressKey("Space");
    EXPECT_EQ(session.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, InterruptedRecording,
    ::testing::Values(Interruption{"CtrlC", "\x03", 0}, Interruption{"HangUp", "", SIGHUP},
                      Interruption{"Crashed", "", SIGSEGV}, Interruption{"Killed", "", SIGKILL},
                      Interruption{"CrashedMidWrite", "", SIGKILL, "key 001c 11"},
                      Interruption{"DiskFullMidWrite", "", SIGHUP, "key 001c 1129 2822"}),
    [](const ::testing::TestParamInfo<Interruption>& testInfo) { return testInfo.param.name; });

const std::filesystem::path kGoldenGame =
    std::filesystem::path(KAZOOTRON_GOLDEN_DIR) / "whole_game.kzr";

TEST_F(RecordAndReplay, CtrlCEndsAReplayAsItEndsAGame) {
    SessionOptions options = gameWith({"--mute", "--replay", kGoldenGame.string()});
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText("K A Z O O T R O N", 3, 12).found) << session.capture().dump();
    session.sendBytes("\x03");
    EXPECT_EQ(session.waitForExit(milliseconds(3000)), 128 + SIGINT);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
}

TEST_F(RecordAndReplay, AReplayHeldByATooSmallTerminalGoesOnWhereItStood) {
    SessionOptions options = gameWith({"--replay", kGoldenGame.string(), "--speed", "8"});
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText("Harry has", 0, 1, milliseconds(20000)).found)
        << session.capture().dump();
    session.resize(70, 20);
    ASSERT_TRUE(session.waitForText("Please make this terminal ").found)
        << session.capture().dump();
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_TRUE(session.capture().contains("Please make this terminal "))
        << "the replay went on in a terminal too small to show it";
    session.resize(80, 25);
    const TmuxSession::WaitResult ended = session.waitForText(kEndLine, 25, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    // The golden game ends at the next title, with QUIT typed.
    EXPECT_TRUE(showsText(ended.screen, 10, 5, kNamePrompt, kBrightWhite)) << ended.screen.dump();
    EXPECT_TRUE(ended.screen.rowText(10).find("QUIT") != std::string::npos) << ended.screen.dump();
    session.pressKey("Space");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(RecordAndReplay, AReplayThatGoesAnotherWayStopsAndSaysWhere) {
    // The golden game with its first reading of the time of day taken out, as a game of
    // another version that rolled once less would have recorded it.
    std::string text = readWholeFile(kGoldenGame);
    const std::size_t firstTime = text.find("\ntime ");
    ASSERT_NE(firstTime, std::string::npos);
    text.erase(firstTime + 1, text.find('\n', firstTime + 1) - firstTime);
    const std::size_t nextKey = text.find("\nkey ", firstTime);
    const long lineNumber = std::count(text.begin(), text.begin() + nextKey + 1, '\n') + 1;
    const RecordingDirectory directory;
    const std::filesystem::path file = directory / "other-way.kzr";
    std::ofstream(file, std::ios::binary) << text;

    SessionOptions options = gameWith({"--replay", file.string(), "--speed", "10"});
    TmuxSession session(options);
    EXPECT_EQ(session.waitForExit(milliseconds(20000)), 1);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
    const std::string message = "kazootron: " + file.string() + ":" + std::to_string(lineNumber) +
                                ": the game went another way";
    const CapturedScreen last = session.capture();
    // The message may run on over the next rows.
    std::string rows;
    for (int row = 1; row <= last.rows(); ++row) {
        rows += last.rowText(row);
    }
    EXPECT_NE(rows.find(message), std::string::npos) << "no \"" << message << "\":\n"
                                                     << last.dump();
}

TEST_F(RecordAndReplay, CtrlZStopsAReplayAndFgPlaysItToTheEnd) {
    SessionOptions options = gameWith({"--mute", "--replay", kGoldenGame.string(), "--speed", "8"});
    options.interactiveShell = true;
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForShellPrompts(1).has_value()) << session.capture().dump();
    session.type(session.commandLine());
    session.pressEnter();
    const TmuxSession::WaitResult arena =
        session.waitForText("Harry the Mean Spleen", 0, 1, milliseconds(20000));
    ASSERT_TRUE(arena.found) << arena.screen.dump();
    session.pressKey("C-z");
    const std::optional<std::vector<int>> statuses = session.waitForShellPrompts(2);
    ASSERT_TRUE(statuses.has_value()) << "no shell prompt after Ctrl-Z:\n"
                                      << session.capture().dump();
    EXPECT_EQ(statuses->back(), 128 + SIGTSTP) << "the replay was not stopped";
    std::this_thread::sleep_for(milliseconds(1500));
    session.type("fg");
    session.pressEnter();
    const TmuxSession::WaitResult ended = session.waitForText(kEndLine, 25, 1, milliseconds(30000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    EXPECT_TRUE(showsText(ended.screen, 10, 5, kNamePrompt, kBrightWhite)) << ended.screen.dump();
    session.pressKey("Space");
    const std::optional<std::vector<int>> after = session.waitForShellPrompts(3);
    ASSERT_TRUE(after.has_value()) << session.capture().dump();
    EXPECT_EQ(after->back(), 0);
}

TEST_F(RecordAndReplay, InA24RowTerminalTheEndLineTakesTheLastRow) {
    SessionOptions options = gameWith({"--replay", kGoldenGame.string(), "--speed", "10"});
    options.rows = 24;
    TmuxSession session(options);
    const TmuxSession::WaitResult ended = session.waitForText(kEndLine, 24, 1, milliseconds(20000));
    ASSERT_TRUE(ended.found) << ended.screen.dump();
    EXPECT_TRUE(showsText(ended.screen, 10, 5, kNamePrompt, kBrightWhite)) << ended.screen.dump();
    session.pressKey("Space");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(RecordAndReplay, NoRecordingIsLeftBehindByATerminalTheGameRefuses) {
    const RecordingDirectory directory;
    const std::filesystem::path file = directory / "never.kzr";
    SessionOptions options = gameWith({"--record", file.string()});
    options.environment = {"TERM=dumb"};
    TmuxSession session(options);
    EXPECT_EQ(session.waitForExit(), 2);
    EXPECT_FALSE(std::filesystem::exists(file)) << "an empty recording was left";
}

TEST_F(RecordAndReplay, ARecordingThatCannotBeMadeIsRefusedBeforeTheGame) {
    const RecordingDirectory directory;
    const std::filesystem::path file = directory / "no-such-folder" / "game.kzr";
    SessionOptions options = gameWith({"--record", file.string()});
    TmuxSession session(options);
    EXPECT_EQ(session.waitForExit(), 2);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());
    const std::string message =
        "kazootron: " + file.string() + ": cannot record the game there: No such file or directory";
    EXPECT_TRUE(session.capture().rowText(1).starts_with(message.substr(0, 80)))
        << session.capture().dump();
}

}  // namespace
