// The command line as getopt_long reads it: the options a game starts with, and the answers
// and GNU-style complaints that end the program at once.

#include "editions/terminal/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace editions {
namespace {

// What one stream received while it was sent to a scratch file.
class StreamCapture {
  public:
    // The redirection works on the descriptor beneath the stream, so the code under test keeps
    // using the same FILE pointer while its bytes go to the scratch file. It holds from here until
    // text() or the destructor ends it.
    StreamCapture(std::FILE* stream) : stream_(stream), scratch_(std::tmpfile()) {
        // Whatever was buffered before the capture must leave now; flushed after the dup2 it would
        // land in the scratch file and be taken for output of the code under test.
        std::fflush(stream_);
        saved_ = dup(fileno(stream_));
        dup2(fileno(scratch_), fileno(stream_));
    }
    // Covers a capture left without a call to text(), for instance by an exception; after text()
    // it finds nothing left to restore.
    ~StreamCapture() { restore(); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Ends the capture and gives what it received. Restoring comes first because its flush moves
    // the last buffered bytes into the scratch file. The writes advanced the offset the two
    // descriptors share, hence the rewind before reading. A second call reads the same text again.
    std::string text() {
        restore();
        std::string text;
        std::rewind(scratch_);
        for (int c; (c = std::fgetc(scratch_)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }

  private:
    void restore() {
        // A negative saved_ means the stream already has its own descriptor back, which makes a
        // second call harmless.
        if (saved_ >= 0) {
            // Must happen while the descriptor still points at the scratch file, or the tail of
            // the captured text would go to the real stream.
            std::fflush(stream_);
            dup2(saved_, fileno(stream_));
            close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* stream_;
    std::FILE* scratch_;
    // Duplicate of the stream's original descriptor, owned by this object while it is 0 or more;
    // -1 once it has been put back and closed.
    int saved_ = -1;
};

// One call's outcome: Options when a game should start, ExitStatus when the program should end,
// with what was written to each stream during the call.
struct Parsed {
    std::variant<Options, ExitStatus> result;
    std::string standardOutput;
    std::string standardError;
};

// The program is named by a path, as a shell starts it; the messages name it "kazootron".
Parsed parse(std::vector<std::string> words) {
    // getopt_long takes the first word as the program's name and starts reading at the second. The
    // words were passed by value, so the test tables keep theirs.
    words.insert(words.begin(), "/usr/games/kazootron");
    std::vector<char*> argv;
    for (std::string& word : words) {
        // The pointers lead into the strings held by the vector, so they are taken only after the
        // insert, which may move those strings. Nothing may be added to it from here on.
        argv.push_back(word.data());
    }
    // argv ends in a null pointer that the count leaves out: for {"-m"} the count is 2 and argv
    // has 3 entries.
    argv.push_back(nullptr);
    StreamCapture output(stdout);
    StreamCapture error(stderr);
    auto result = parseCommandLine(static_cast<int>(words.size()), argv.data());
    // Both streams are back in place when this returns, so the messages of failed expectations
    // reach the real output.
    return {result, output.text(), error.text()};
}

// The name becomes the end of the test's name, so it must be unique in its table and hold nothing
// GoogleTest refuses there, such as blanks or dashes.
struct PlayCase {
    const char* name;
    std::vector<std::string> words;
    bool mute;
};

class CommandLineForAGame : public ::testing::TestWithParam<PlayCase> {};

TEST_P(CommandLineForAGame, GivesTheOptionsAndSaysNothing) {
    const Parsed parsed = parse(GetParam().words);
    // Has to stop the test on failure, since std::get throws when the variant holds the other
    // alternative. What was complained about is shown as the reason.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed.result)) << parsed.standardError;
    EXPECT_EQ(std::get<Options>(parsed.result).mute, GetParam().mute);
    EXPECT_EQ(parsed.standardOutput, "");
    EXPECT_EQ(parsed.standardError, "");
}

// An unambiguous beginning such as --mu counts as the whole option, repeating -m changes nothing,
// and a "--" with no words after it leaves no operand to refuse.
INSTANTIATE_TEST_SUITE_P(Words, CommandLineForAGame,
                         ::testing::Values(PlayCase{"Nothing", {}, false},
                                           PlayCase{"ShortMute", {"-m"}, true},
                                           PlayCase{"LongMute", {"--mute"}, true},
                                           PlayCase{"ShortenedMute", {"--mu"}, true},
                                           PlayCase{"MuteTwice", {"-mm"}, true},
                                           PlayCase{"EndOfOptionsAlone", {"--"}, false},
                                           PlayCase{"MuteThenEndOfOptions", {"-m", "--"}, true}),
                         [](const ::testing::TestParamInfo<PlayCase>& testInfo) {
                             return testInfo.param.name;
                         });

// An empty path is the expected value for an option that was not given, and 1 is the speed when
// --speed is absent.
struct RecordingCase {
    const char* name;
    std::vector<std::string> words;
    std::string recordPath;
    std::string replayPath;
    int replaySpeed;
};

class CommandLineForARecording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(CommandLineForARecording, GivesTheFileAndTheSpeed) {
    const RecordingCase& c = GetParam();
    const Parsed parsed = parse(c.words);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed.result)) << parsed.standardError;
    const Options& options = std::get<Options>(parsed.result);
    EXPECT_EQ(options.recordPath, c.recordPath);
    EXPECT_EQ(options.replayPath, c.replayPath);
    EXPECT_EQ(options.replaySpeed, c.replaySpeed);
    EXPECT_EQ(parsed.standardError, "");
}

// --rec is long enough to mean --record; the shorter --re would fit --replay too and is refused in
// the table of endings below. The speed may come before the replay it applies to.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineForARecording,
    ::testing::Values(
        RecordingCase{"Record", {"--record", "duel.kzr"}, "duel.kzr", "", 1},
        RecordingCase{"RecordWithEquals", {"--record=duel.kzr", "-m"}, "duel.kzr", "", 1},
        RecordingCase{"Replay", {"--replay", "duel.kzr"}, "", "duel.kzr", 1},
        RecordingCase{"ReplayFast", {"--replay", "duel.kzr", "--speed", "8"}, "", "duel.kzr", 8},
        RecordingCase{"SpeedFirst", {"--speed=100", "--replay=duel.kzr"}, "", "duel.kzr", 100},
        RecordingCase{"ShortenedOptions", {"--rec", "a.kzr"}, "a.kzr", "", 1},
        // A file name that begins with a dash is still the option's argument.
        RecordingCase{"FileNamedLikeAnOption", {"--replay", "--mute"}, "", "--mute", 1}),
    [](const ::testing::TestParamInfo<RecordingCase>& testInfo) { return testInfo.param.name; });

// Standard output is compared only by its beginning, standard error in full. Control bytes appear
// in the expected complaints as a backslash and three octal digits: 0x1b is \033, 0x9b is \233.
struct EndCase {
    const char* name;
    std::vector<std::string> words;
    // 0 after an answer, 2 after a command line that was refused.
    int status;
    std::string standardOutputStart;
    std::string standardError;
};

class CommandLineThatEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(CommandLineThatEnds, AnswersOrComplainsAndGivesTheStatus) {
    const EndCase& c = GetParam();
    const Parsed parsed = parse(c.words);
    ASSERT_TRUE(std::holds_alternative<ExitStatus>(parsed.result));
    EXPECT_EQ(std::get<ExitStatus>(parsed.result).status, c.status);
    EXPECT_EQ(parsed.standardOutput.substr(0, c.standardOutputStart.size()), c.standardOutputStart);
    // An empty expected beginning matches whatever was printed, so this line is what makes a
    // complaint leave standard output empty.
    EXPECT_EQ(parsed.standardOutput.empty(), c.standardOutputStart.empty());
    EXPECT_EQ(parsed.standardError, c.standardError);
}

// Closes the complaints about options, operands and speeds; those about an empty file name end
// without it.
const std::string kTryHelp = "Try 'kazootron --help' for more information.\n";

// Words are acted on in order, so -h answers before --foo is looked at. Operands are the
// exception: getopt_long passes over them to reach later options, so "bob --foo" complains of
// --foo and not of bob. A shortened option is named in full in the complaint, as --mu=yes shows.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineThatEnds,
    ::testing::Values(
        EndCase{"Help", {"--help"}, 0, "Usage: kazootron [OPTION]...\n", ""},
        EndCase{"HelpBeforeAMistake", {"-h", "--foo"}, 0, "Usage: kazootron", ""},
        EndCase{"Version", {"-V"}, 0, "kazootron " KAZOOTRON_VERSION "\nCopyright (c) 2026", ""},
        EndCase{"UnknownLongOption",
                {"--foo"},
                2,
                "",
                "kazootron: unrecognized option '--foo'\n" + kTryHelp},
        EndCase{
            "UnknownShortOption", {"-q"}, 2, "", "kazootron: invalid option -- 'q'\n" + kTryHelp},
        EndCase{"Operand", {"extra"}, 2, "", "kazootron: extra operand 'extra'\n" + kTryHelp},
        EndCase{"OperandAfterMute",
                {"--mute", "bob"},
                2,
                "",
                "kazootron: extra operand 'bob'\n" + kTryHelp},
        EndCase{"OptionAfterEndOfOptions",
                {"--", "-m"},
                2,
                "",
                "kazootron: extra operand '-m'\n" + kTryHelp},
        EndCase{"UnknownOptionWithArgument",
                {"--foo=bar"},
                2,
                "",
                "kazootron: unrecognized option '--foo=bar'\n" + kTryHelp},
        EndCase{"ArgumentToShortenedMute",
                {"--mu=yes"},
                2,
                "",
                "kazootron: option '--mute' doesn't allow an argument\n" + kTryHelp},
        EndCase{"UnknownLetterInACluster",
                {"--mute", "-xm"},
                2,
                "",
                "kazootron: invalid option -- 'x'\n" + kTryHelp},
        EndCase{"UnknownLetterAfterMute",
                {"-mx"},
                2,
                "",
                "kazootron: invalid option -- 'x'\n" + kTryHelp},
        EndCase{"OperandBeforeAnUnknownOption",
                {"bob", "--foo"},
                2,
                "",
                "kazootron: unrecognized option '--foo'\n" + kTryHelp},
        EndCase{"AmbiguousStart",
                {"--re", "duel.kzr"},
                2,
                "",
                "kazootron: option '--re' is ambiguous; possibilities: '--record' '--replay'\n" +
                    kTryHelp},
        EndCase{"SpeedAsAFraction",
                {"--replay", "a.kzr", "--speed", "1.5"},
                2,
                "",
                "kazootron: invalid speed '1.5': give a whole number from 1 to 100\n" + kTryHelp},
        // A word that would recolour the terminal is shown, not obeyed.
        EndCase{
            "EscapeSequenceInASpeed",
            {"--replay", "a.kzr", "--speed", "\x1b[2J"},
            2,
            "",
            "kazootron: invalid speed '\\033[2J': give a whole number from 1 to 100\n" + kTryHelp},
        EndCase{"EscapeSequenceInAnOperand",
                {"\x1b[31mred"},
                2,
                "",
                "kazootron: extra operand '\\033[31mred'\n" + kTryHelp},
        EndCase{"EscapeSequenceInAnOption",
                {"--\x1b]0;title\x07"},
                2,
                "",
                "kazootron: unrecognized option '--\\033]0;title\\007'\n" + kTryHelp},
        // A C1 control in UTF-8 is an escape to some terminals; other UTF-8 is left alone.
        EndCase{"ControlSequenceIntroducerInUtf8",
                {"\xc2\x9b"
                 "2J\xc3\xa9"},
                2,
                "",
                "kazootron: extra operand '\\302\\2332J\xc3\xa9'\n" + kTryHelp},
        // A raw C1 byte is an escape to a terminal that reads Latin-1.
        EndCase{"RawControlSequenceIntroducer",
                {"\x9b"
                 "2J"},
                2,
                "",
                "kazootron: extra operand '\\2332J'\n" + kTryHelp},
        // An empty file name would quietly give a game unrecorded, or not the replay asked.
        EndCase{"EmptyRecordingName",
                {"--record", ""},
                2,
                "",
                "kazootron: --record needs a file name, and '' names none\n"},
        EndCase{"EmptyReplayName",
                {"--replay="},
                2,
                "",
                "kazootron: --replay needs a file name, and '' names none\n"}),
    [](const ::testing::TestParamInfo<EndCase>& testInfo) { return testInfo.param.name; });

// Both answers fit a terminal of 80 columns with the cursor's column to spare, as GNU asks.
TEST(CommandLineAnswers, KeepEveryLineWithinSeventyNineColumns) {
    for (const char* word : {"--help", "--version"}) {
        const Parsed parsed = parse({word});
        std::size_t start = 0;
        while (start < parsed.standardOutput.size()) {
            const std::size_t end = parsed.standardOutput.find('\n', start);
            // Must stop the test: npos + 1 wraps to 0, and the loop would start again from the
            // first line for ever.
            ASSERT_NE(end, std::string::npos) << word << ": the last line has no newline";
            // The length leaves out the newline: in "ab\n" the start is 0 and the end 2, and the
            // next line starts at 3.
            EXPECT_LE(end - start, 79u)
                << word << ": " << parsed.standardOutput.substr(start, end - start);
            start = end + 1;
        }
    }
}

// An answer that cannot be written is not an answer: the error is told, the status fails.
TEST(CommandLineAnswers, ThatCannotBeWrittenEndInFailure) {
    // On Linux, writes to this device fail with "No space left on device".
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    for (const char* word : {"--help", "--version"}) {
        // The arguments are built by hand because parse() would send standard output to a scratch
        // file, where the write succeeds.
        std::vector<std::string> words = {"kazootron", word};
        std::vector<char*> argv = {words[0].data(), words[1].data(), nullptr};
        // Test output still in the buffer would otherwise be flushed to the full device, lost, and
        // counted as a write error.
        std::fflush(stdout);
        const int savedOutput = dup(STDOUT_FILENO);
        // Standard output is buffered, so a short answer fails only when it is flushed. The
        // expected status therefore needs parseCommandLine to flush before it returns.
        dup2(fileno(full), STDOUT_FILENO);
        std::string error;
        std::variant<Options, ExitStatus> result;
        {
            StreamCapture errorCapture(stderr);
            result = parseCommandLine(2, argv.data());
            // A failed write leaves the stream's error flag set, and it would carry over into the
            // next word's round and the tests that follow.
            std::clearerr(stdout);
            error = errorCapture.text();
        }
        // Comes before the assertions: a failing ASSERT returns at once, which would leave the
        // rest of the run writing to the full device.
        dup2(savedOutput, STDOUT_FILENO);
        close(savedOutput);
        ASSERT_TRUE(std::holds_alternative<ExitStatus>(result)) << word;
        EXPECT_EQ(std::get<ExitStatus>(result).status, 1) << word;
        EXPECT_EQ(error, "kazootron: write error: No space left on device\n") << word;
    }
    // Closed only after the loop, as both rounds duplicate its descriptor.
    std::fclose(full);
}

}  // namespace
}  // namespace editions
