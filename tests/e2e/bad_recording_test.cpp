// A file that cannot be replayed is refused before the terminal is touched: one line on the
// standard error naming the file, the line and what is wrong, and status 2. A recording is
// never written over a file that is already there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include "support/game_player.h"
#include "support/program_run.h"

namespace {

using testsupport::ProgramRun;
using testsupport::Stream;

const std::string kHeader = "kazootron-recording 1 game 1.0.0 terminal 80x25\n";

struct BadFile {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* fileName;  // in the test's directory
    std::string contents;  // written unless the case needs no file
    bool makeFile;
    bool makeDirectory;    // a directory of that name instead: it cannot be read as a file
    const char* location;  // after the file's name: ":LINE" or nothing
    // Goes into a regular expression, so a case can leave the rest of a long message open with
    // ".*". That cannot run on into a second line, because a dot does not match a newline.
    const char* problem;   // a pattern for what is wrong
};

void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

// The plain TEST_F tests below share this fixture for its directory and program name. They have no
// parameter and must not call GetParam().
class BadRecording : public ::testing::TestWithParam<BadFile> {
  protected:
    void SetUp() override {
        game_ = testsupport::programNamedBy("KAZOOTRON_BINARY");
        ASSERT_FALSE(game_.empty()) << "KAZOOTRON_BINARY should name the game to run";
        // The process id keeps test processes running at the same time out of each other's
        // directory, which TearDown deletes with everything in it.
        directory_ = std::filesystem::temp_directory_path() /
                     ("kazootron-bad-recordings-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string game_;
    std::filesystem::path directory_;
};

TEST_P(BadRecording, IsRefusedInOneLineWithStatusTwoAndTheTerminalUntouched) {
    const BadFile& c = GetParam();
    const std::filesystem::path file = directory_ / c.fileName;
    if (c.makeFile) {
        // The unnamed stream is closed at the end of this statement, so the contents are written
        // out before the game starts. Binary mode keeps the bytes exactly as given.
        std::ofstream(file, std::ios::binary) << c.contents;
    }
    if (c.makeDirectory) {
        // Here the name exists but holds no readable bytes, so the expected complaint is about
        // reading, whereas a missing file fails on opening.
        std::filesystem::create_directories(file);
    }
    // The game is given a terminal, so that anything it drew there would be seen.
    const ProgramRun run = testsupport::runProgram(game_, {"--replay", file.string()},
                                                   Stream::terminal, Stream::terminal);
    // No exit status means that the program did not finish, so this has to stop the test before
    // the value is used below.
    ASSERT_TRUE(run.exitStatus.has_value()) << "still running after ten seconds";
    EXPECT_EQ(*run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "") << "the terminal was written to";
    const std::string expected =
        "kazootron: " + file.string() + c.location + ": " + c.problem + "\n";
    // The pattern must match the whole of standard error, so an extra line before or after the
    // message fails the test too.
    EXPECT_TRUE(std::regex_match(run.standardError, std::regex(expected)))
        << "standard error:\n"
        << run.standardError << "expected the pattern:\n"
        << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadRecording,
    ::testing::Values(
        BadFile{"Missing", "nowhere.kzr", "", false, false, "",
                "cannot open the recording: No such file or directory"},
        BadFile{"Unreadable", "a-directory.kzr", "", false, true, "",
                "cannot read the recording: Is a directory"},
        BadFile{"Foreign", "notes.txt", "Dear diary,\nwe fought a spleen today.\n", true, false,
                ":1", "this is not a KAZOOTRON recording .*"},
        BadFile{"NewerVersion", "future.kzr",
                "kazootron-recording 3 game 4.0.0 terminal 80x25 sound\n", true, false, ":1",
                "the recording is in format version 3, newer than the version 1 this kazootron "
                "reads: replay it with a newer kazootron"},
        // A line cut short is forgiven only at the very end, where a crash leaves it.
        BadFile{"CutShortInTheMiddle", "cut.kzr",
                kHeader + "time 10:00:00.00\nkey 20 4\nkey 20 0 0\n", true, false, ":3",
                "the line is corrupted: a key should read .*"},
        BadFile{"HeaderCutShort", "cut.kzr", "kazootron-recording 1 game 1.0", true, false, ":1",
                "the line is cut short .*truncated"},
        BadFile{"CorruptedLine", "garbled.kzr", kHeader + "time 10:00:00.00\nkex 20 0 0\n", true,
                false, ":3", "the line is corrupted: \"kex\" is no kind of record"},
        BadFile{"ImpossibleTimeOfDay", "late.kzr", kHeader + "time 10:00:00.00\ntime 25:61:00.00\n",
                true, false, ":3", "impossible time of day 25:61:00.00"},
        BadFile{"ImpossibleKey", "wide-key.kzr", kHeader + "key 4142 0 0\n", true, false, ":2",
                "impossible key \"4142\": a two-byte key is 00 and a scan code"},
        BadFile{"KeysOutOfOrder", "shuffled.kzr", kHeader + "key 61 400 1000000000\nkey 62 0 5\n",
                true, false, ":3", "impossible key time: it comes before the key before it"}),
    [](const ::testing::TestParamInfo<BadFile>& testInfo) { return testInfo.param.name; });

TEST_F(BadRecording, ANameWithControlsIsShownWithoutThem) {
    // The name holds a terminal control sequence: escape, "]0;", a window title and a bell.
    // Printed raw, it would retitle the user's terminal. No such file is created, so the game has
    // to name it in an error message.
    const std::filesystem::path file = directory_ / "evil\x1b]0;owned\x07.kzr";
    const ProgramRun run = testsupport::runProgram(game_, {"--replay", file.string()},
                                                   Stream::nullDevice, Stream::pipe);
    // The status is optional, and an empty one never equals 2, so a game that hangs fails here as
    // well.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardError.find('\x1b'), std::string::npos) << run.standardError;
    // Control bytes should appear as a backslash, an x and two capital hex digits, while the rest
    // of the name stays readable.
    EXPECT_NE(run.standardError.find("evil\\x1B]0;owned\\x07.kzr: cannot open"), std::string::npos)
        << run.standardError;
}

TEST_F(BadRecording, ARecordingIsNeverWrittenOverAnExistingFile) {
    const std::filesystem::path file = directory_ / "precious.kzr";
    // A well-formed recording, so the refusal cannot be put down to damaged contents.
    const std::string precious = kHeader + "key 61 0 0\n";
    std::ofstream(file, std::ios::binary) << precious;
    const ProgramRun run = testsupport::runProgram(game_, {"--record", file.string()},
                                                   Stream::terminal, Stream::terminal);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "") << "the terminal was written to";
    EXPECT_EQ(run.standardError, "kazootron: " + file.string() +
                                     ": cannot record the game there: a file of that name is "
                                     "already there; kazootron does not write over it\n");
    // The message alone would not prove that the file survived, so its bytes are read back and
    // compared with what was written.
    std::ifstream kept(file, std::ios::binary);
    std::ostringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), precious);
}

}  // namespace
