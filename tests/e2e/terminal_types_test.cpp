// The game in the terminals players have: each TERM's colours as that terminal can show them,
// each TERM's own special keys kept out of a typed name, and a clear refusal of a terminal the
// game cannot drive.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/screen/palette.h"
#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/terminfo_strings.h"
#include "support/tmux_session.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// What a kind of terminal is asked to show.
enum class Colours { ansi8, ansi16, palette256, direct, none };

struct TerminalCase {
    const char* name;
    const char* term;
    Colours colours;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.term;
}

struct Look {
    int foreground;
    int background;
    bool bold;
    bool blink;
};

// The ANSI colour of each of the PC's eight base colours: the PC numbers blue 1 and red 4.
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

int rgbColour(int textModeColour) {
    const platform::Rgb rgb = platform::kTextModePalette[textModeColour];
    const int packed = (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
    // The direct-colour description sends the values 0-7 as the ANSI colours.
    return packed == 0 ? 0 : kTrueColour | packed;
}

// How tmux holds a cell of text-mode foreground (0-31) on background (0-7) in that terminal.
Look expectedLook(int foreground, int background, Colours colours) {
    const int base = foreground & 15;
    const bool bright = base >= 8;
    const bool blink = foreground >= 16;
    switch (colours) {
        case Colours::ansi8:
            return {kAnsiOfPcColour[base & 7], kAnsiOfPcColour[background], bright, blink};
        case Colours::ansi16:
            return {kAnsiOfPcColour[base & 7] + (bright ? 8 : 0), kAnsiOfPcColour[background],
                    false, blink};
        case Colours::palette256:
            return {shown(base), shown(background), false, blink};
        case Colours::direct:
            return {rgbColour(base), rgbColour(background), false, blink};
        case Colours::none:
            return {kDefaultColour, kDefaultColour, bright, blink};
    }
    return {};
}

::testing::AssertionResult looksRight(const CapturedScreen& screen, int row, int column,
                                      int foreground, int background, Colours colours) {
    const TerminalCell& cell = screen.cell(row, column);
    const Look want = expectedLook(foreground, background, colours);
    if (cell.foreground == want.foreground && cell.background == want.background &&
        cell.bold == want.bold && cell.blink == want.blink) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "row " << row << ", column " << column << " (text-mode " << foreground << " on "
           << background << ") shows " << cell.foreground << " on " << cell.background
           << (cell.bold ? " bold" : "") << (cell.blink ? " blinking" : "") << ", not "
           << want.foreground << " on " << want.background << (want.bold ? " bold" : "")
           << (want.blink ? " blinking" : "");
}

class ColourTable : public TerminalTest<::testing::TestWithParam<TerminalCase>> {};

TEST_P(ColourTable, EveryColourAsTheTerminalCanShowIt) {
    const Colours colours = GetParam().colours;
    SessionOptions options;
    options.program = failingProgram();
    options.arguments = {"palette"};
    options.environment = {std::string("TERM=") + GetParam().term};
    TmuxSession session(options);

    const TmuxSession::WaitResult title = session.waitForText("K A Z O O T R O N", 3, 12);
    ASSERT_TRUE(title.found) << title.screen.dump();
    {
        const ScreenOnFailure report(title.screen, "of the title");
        EXPECT_TRUE(looksRight(title.screen, 3, 12, kYellow, 0, colours)) << "the title";
        EXPECT_TRUE(looksRight(title.screen, 1, 1, kMagenta, 0, colours)) << "the frame";
        EXPECT_EQ(title.screen.text(1, 1, 2), "██") << "the figures' blocks are drawn";
    }

    session.pressKey("Space");
    const TmuxSession::WaitResult chart =
        session.waitFor([](const CapturedScreen& s) { return s.text(8, 32, 1) == "X"; });
    ASSERT_TRUE(chart.found) << chart.screen.dump();
    const ScreenOnFailure report(chart.screen, "of the colour chart");
    // Bright white, light grey, dark grey and brown named first, as the game's texts use them.
    EXPECT_TRUE(looksRight(chart.screen, 1, 1 + kBrightWhite, kBrightWhite, 0, colours));
    EXPECT_TRUE(looksRight(chart.screen, 1, 1 + 7, 7, 0, colours)) << "light grey";
    EXPECT_TRUE(looksRight(chart.screen, 1, 1 + 8, 8, 0, colours)) << "dark grey";
    EXPECT_TRUE(looksRight(chart.screen, 1, 1 + 6, 6, 0, colours)) << "brown";
    EXPECT_TRUE(looksRight(chart.screen, 2, 1 + 16 + 7, 16 + 7, 1, colours)) << "blinking";
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 32; ++foreground) {
            EXPECT_TRUE(looksRight(chart.screen, 1 + background, 1 + foreground, foreground,
                                   background, colours));
            // Without colours, a glyph in its own background colour can only be a blank, as
            // unseen as on the PC.
            const bool unseen = colours == Colours::none && (foreground & 15) == background;
            EXPECT_EQ(chart.screen.cell(1 + background, 1 + foreground).glyph, unseen ? " " : "X")
                << "text-mode " << foreground << " on " << background;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourTable,
    ::testing::Values(TerminalCase{"Xterm", "xterm", Colours::ansi8},
                      TerminalCase{"LinuxConsole", "linux", Colours::ansi8},
                      TerminalCase{"Screen", "screen", Colours::ansi8},
                      TerminalCase{"Xterm16", "xterm-16color", Colours::ansi16},
                      TerminalCase{"RxvtUnicode88", "rxvt-unicode", Colours::ansi16},
                      TerminalCase{"Xterm256", "xterm-256color", Colours::palette256},
                      TerminalCase{"Tmux256", "tmux-256color", Colours::palette256},
                      TerminalCase{"Screen256", "screen-256color", Colours::palette256},
                      TerminalCase{"XtermDirect", "xterm-direct", Colours::direct},
                      TerminalCase{"Vt100", "vt100", Colours::none}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each terminal's own key strings, sent as that terminal sends them, one key at a time in the
// middle of a name.
class TerminalKeys : public TerminalTest<::testing::TestWithParam<TerminalCase>> {};

TEST_P(TerminalKeys, SpecialKeysInTheMiddleOfANameLeaveItAsTyped) {
    const auto strings = keyStringsOf(GetParam().term, commonKeyCapabilities());
    ASSERT_EQ(strings.size(), commonKeyCapabilities().size())
        << "keys missing from the description";
    SessionOptions options;
    options.program = game();
    options.environment = {std::string("TERM=") + GetParam().term};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForText(kNamePrompt, 10, 5).found) << session.capture().dump();
    session.type("Bo");
    for (const auto& [capability, sequence] : strings) {
        session.sendBytes(sequence);
    }
    session.type("b");
    const TmuxSession::WaitResult typed = session.waitForText(kNamePrompt + "Bob", 10, 5);
    ASSERT_TRUE(typed.found) << typed.screen.dump();
    session.pressEnter();
    const TmuxSession::WaitResult asked = session.waitForText(kColourPrompt, 11, 5);
    ASSERT_TRUE(asked.found) << asked.screen.dump();
    EXPECT_EQ(asked.screen.text(10, 5, 74), kNamePrompt + "Bob" + std::string(45, ' '))
        << "nothing of a key reached the name:\n"
        << asked.screen.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeys,
                         ::testing::Values(TerminalCase{"Xterm", "xterm", Colours::ansi8},
                                           TerminalCase{"LinuxConsole", "linux", Colours::ansi8},
                                           TerminalCase{"Screen", "screen", Colours::ansi8},
                                           TerminalCase{"Rxvt", "rxvt", Colours::ansi8}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RefusalCase {
    const char* name;
    const char* termSetting;  // "TERM=..." or "TERM" to unset it
    const char* named;        // what the message must name
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class UnusableTerminal : public TerminalTest<::testing::TestWithParam<RefusalCase>> {};

TEST_P(UnusableTerminal, IsRefusedInOneLineWithStatusTwoAndLeftAsItWas) {
    SessionOptions options;
    options.program = game();
    options.environment = {GetParam().termSetting};
    TmuxSession session(options);
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.capture().dump();
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(session.terminalModesAfter(), session.terminalModesBefore());

    // The pane holds the one line, then what the shell wrote after the game.
    const CapturedScreen screen = session.capture();
    const ScreenOnFailure report(screen, "after the refusal");
    const std::string line = screen.rowText(1);
    EXPECT_TRUE(line.starts_with("kazootron: ")) << line;
    EXPECT_NE(line.find(GetParam().named), std::string::npos) << line;
    EXPECT_TRUE(screen.rowText(2).starts_with(TmuxSession::kEndMarker))
        << "more than one line, or the line wrapped";
    EXPECT_EQ(screen.cell(1, 1).foreground, kDefaultColour);
    EXPECT_EQ(screen.cell(2, 1).foreground, kDefaultColour);
    EXPECT_NE(session.paneFormat("#{pane_title}"), "P");
    for (int row = 3; row <= screen.rows(); ++row) {
        EXPECT_TRUE(rowIsBlank(screen, row)) << "row " << row;
    }
}

// Types longer than the terminfo library looks up, one with escapes at its start.
const std::string kTooLongType = "TERM=" + std::string(5000, 'x');
const std::string kTooLongTypeWithEscapes = "TERM=\x1b]2;P\a" + std::string(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Terminals, UnusableTerminal,
    ::testing::Values(RefusalCase{"UnknownType", "TERM=nosuchterm", "\"nosuchterm\""},
                      RefusalCase{"Dumb", "TERM=dumb", "\"dumb\" cannot place the cursor"},
                      RefusalCase{"Unset", "TERM", "TERM is not set"},
                      // A type that would retitle or recolour the terminal is shown, not
                      // obeyed (short ones, so that the line does not wrap).
                      RefusalCase{"TitleInTheType", "TERM=\x1b]2;P\a", "\"\\x1B]2;P\\x07\""},
                      RefusalCase{"ColourInTheType", "TERM=\x1b[31mX", "\"\\x1B[31mX\""},
                      // One too long to look up is cut to a readable start, and its length given.
                      RefusalCase{"TooLongToLookUp", kTooLongType.c_str(),
                                  "TERM \"xxxxxxxxxxxxxxxxxxxxxxxx...\" is too long (5000 "
                                  "characters)"},
                      RefusalCase{"TooLongWithEscapes", kTooLongTypeWithEscapes.c_str(),
                                  "TERM \"\\x1B]2;P\\x07xxxxxxxxxxxx...\" is too long (5006 "
                                  "characters)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
