// The game's command line, and a game started where there is no terminal to play in: both are
// answered in plain text on the standard streams, without drawing anything.

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/program_run.h"

namespace {

using testsupport::ProgramRun;
using testsupport::Stream;

// One command line and the answer expected from it. Both output fields are regular expressions for
// the whole stream, so an empty one demands that nothing was written there.
struct CommandLineCase {
    // Also the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string standardOutput;  // a pattern the whole output matches
    std::string standardError;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersOnTheRightStreamWithTheRightStatus) {
    const std::string game = testsupport::programNamedBy("KAZOOTRON_BINARY");
    // Without a program to run, each check below would fail for a misleading reason, so the test
    // stops here with the real one.
    ASSERT_FALSE(game.empty()) << "KAZOOTRON_BINARY should name the game to run";
    const CommandLineCase& c = GetParam();
    // No terminal at all: these answers must not need one.
    const ProgramRun run =
        testsupport::runProgram(game, c.arguments, Stream::nullDevice, Stream::pipe);
    // Stops the test when the game did not finish, since the next line reads the status and an
    // empty one has none to give.
    ASSERT_TRUE(run.exitStatus.has_value()) << "still running after ten seconds";
    EXPECT_EQ(*run.exitStatus, c.exitStatus);
    // regex_match must cover the complete output. Patterns that check only a part therefore open
    // or close with "[^]*", which matches newlines too, where a dot would stop at the end of the
    // line.
    EXPECT_TRUE(std::regex_match(run.standardOutput, std::regex(c.standardOutput)))
        << "standard output:\n"
        << run.standardOutput;
    EXPECT_TRUE(std::regex_match(run.standardError, std::regex(c.standardError)))
        << "standard error:\n"
        << run.standardError;
}

// The version as a pattern: its dots stand for themselves.
std::string versionPattern() {
    // In the replacement text only "$" is special, so the backslash is kept: 1.0.0 would become
    // 1\.0\.0. Only dots are escaped, so the version must hold no other character that means
    // something in a pattern.
    return std::regex_replace(std::string(KAZOOTRON_VERSION), std::regex("\\."), "\\.");
}

// The last line of each usage error. Every row with status 2 ends its pattern with it, so a new
// error that leaves the hint out fails.
const std::string kTryHelp = "Try 'kazootron --help' for more information.\n";

// The rows pair status 0 with an empty standard error, and status 2 with an empty standard output.
// Speeds 0 and 101 lie just outside the allowed 1 to 100. After "--", "--help" is an operand and
// no longer an option, so it is refused instead of printing the help. The .kzr files named here
// are not created by the test: the complaint expected is about the options.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandLineCase{"Help",
                        {"--help"},
                        0,
                        "Usage: kazootron \\[OPTION\\]\\.\\.\\.\\n[^]*--mute[^]*Ctrl-C[^]*"
                        "SDL_AUDIODRIVER[^]*\\n",
                        ""},
        CommandLineCase{"ShortHelp", {"-h"}, 0, "Usage: kazootron [^]*", ""},
        CommandLineCase{"Version",
                        {"--version"},
                        0,
                        "kazootron " + versionPattern() +
                            "\\nCopyright \\(c\\) 2026 the KAZOOTRON "
                            "authors\\n[^\\n]*MIT[^\\n]*\\n",
                        ""},
        CommandLineCase{"ShortVersion", {"-V"}, 0, "kazootron " + versionPattern() + "\\n[^]*", ""},
        CommandLineCase{"HelpAfterMute", {"--mute", "--help"}, 0, "Usage: kazootron[^]*", ""},
        CommandLineCase{"UnknownOption",
                        {"--foo"},
                        2,
                        "",
                        "kazootron: unrecognized option '--foo'\\n" + kTryHelp},
        CommandLineCase{
            "UnknownShortOption", {"-x"}, 2, "", "kazootron: invalid option -- 'x'\\n" + kTryHelp},
        CommandLineCase{"ArgumentToMute",
                        {"--mute=yes"},
                        2,
                        "",
                        "kazootron: option '--mute' doesn't allow an argument\\n" + kTryHelp},
        CommandLineCase{
            "Operand", {"extra"}, 2, "", "kazootron: extra operand 'extra'\\n" + kTryHelp},
        CommandLineCase{"OperandAfterOptionsEnd",
                        {"-m", "--", "--help"},
                        2,
                        "",
                        "kazootron: extra operand '--help'\\n" + kTryHelp},
        CommandLineCase{"HelpNamesRecordAndReplay",
                        {"--help"},
                        0,
                        "[^]*--record FILE[^]*--replay FILE[^]*--speed N[^]*",
                        ""},
        CommandLineCase{"RecordWithoutAFile",
                        {"--record"},
                        2,
                        "",
                        "kazootron: option '--record' requires an argument\\n" + kTryHelp},
        CommandLineCase{
            "SpeedNotANumber",
            {"--replay", "game.kzr", "--speed", "fast"},
            2,
            "",
            "kazootron: invalid speed 'fast': give a whole number from 1 to 100\\n" + kTryHelp},
        CommandLineCase{"SpeedZero",
                        {"--replay", "game.kzr", "--speed=0"},
                        2,
                        "",
                        "kazootron: invalid speed '0'[^\\n]*\\n" + kTryHelp},
        CommandLineCase{"SpeedTooFast",
                        {"--replay", "game.kzr", "--speed", "101"},
                        2,
                        "",
                        "kazootron: invalid speed '101'[^\\n]*\\n" + kTryHelp},
        CommandLineCase{"SpeedWithoutReplay",
                        {"--speed", "2"},
                        2,
                        "",
                        "kazootron: --speed is the pace of a replay: give it with --replay "
                        "FILE\\n" +
                            kTryHelp},
        CommandLineCase{
            "RecordAndReplayTogether",
            {"--record", "a.kzr", "--replay", "b.kzr"},
            2,
            "",
            "kazootron: --record and --replay cannot be used together[^\\n]*\\n" + kTryHelp}),
    [](const ::testing::TestParamInfo<CommandLineCase>& testInfo) { return testInfo.param.name; });

// Which streams the game is given in place of a terminal. Input and output vary separately,
// because the game needs a terminal on both.
struct NoTerminalCase {
    const char* name;
    Stream input;
    Stream output;
};

void PrintTo(const NoTerminalCase& c, std::ostream* out) {
    *out << c.name;
}

// A fixture of its own, because these cases run the game without arguments and expect the same
// answer each time, so only the streams change.
class WithoutATerminal : public ::testing::TestWithParam<NoTerminalCase> {};

TEST_P(WithoutATerminal, TheGameSaysSoOnceAndDrawsNothing) {
    const std::string game = testsupport::programNamedBy("KAZOOTRON_BINARY");
    // As above, an empty name would make the later failures misleading.
    ASSERT_FALSE(game.empty()) << "KAZOOTRON_BINARY should name the game to run";
    // Were the game to start anyway, QUIT would end it at its first prompt.
    const ProgramRun run =
        testsupport::runProgram(game, {}, GetParam().input, GetParam().output, "QUIT\n");
    // A game that waited for keys in spite of the missing terminal would show up here as still
    // running.
    ASSERT_TRUE(run.exitStatus.has_value()) << "still running after ten seconds";
    // The same status as for a wrong command line, but the message has no hint about the help: the
    // pattern below allows one line only, with the word "terminal" in it.
    EXPECT_EQ(*run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "") << "something was drawn";
    // One line, which says what is wrong.
    EXPECT_TRUE(
        std::regex_match(run.standardError, std::regex("kazootron: [^\\n]*terminal[^\\n]*\\n")))
        << "standard error:\n"
        << run.standardError;
}

// In the first two cases neither stream is a terminal. In the last two only one is missing, output
// and then input, which proves that either is enough for the game to refuse.
INSTANTIATE_TEST_SUITE_P(
    Streams, WithoutATerminal,
    ::testing::Values(NoTerminalCase{"InputFromDevNull", Stream::nullDevice, Stream::pipe},
                      NoTerminalCase{"InputFromAPipe", Stream::pipe, Stream::pipe},
                      NoTerminalCase{"OutputToAPipe", Stream::terminal, Stream::pipe},
                      NoTerminalCase{"InputFromAPipeOutputToATerminal", Stream::pipe,
                                     Stream::terminal}),
    [](const ::testing::TestParamInfo<NoTerminalCase>& testInfo) { return testInfo.param.name; });

}  // namespace
