// A terminal that reports a size of 0x0 (as `stty rows 0 cols 0` leaves it) is taken to be
// the size LINES and COLUMNS give, or else the size its terminfo entry gives. A size request
// names what was measured, and the game comes up as soon as the terminal reports a size.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/game_screens.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;

struct UnknownSizeCase {
    const char* name;
    // What the shell runs before the game's command line, on the same line.
    std::string before;
    // What the size request says of the size, or empty when the game plays.
    std::string measured;
};

void PrintTo(const UnknownSizeCase& c, std::ostream* out) {
    *out << c.name;
}

// A terminfo entry like the session's own but for its size, compiled in the session's
// directory, and the words that make the game use it.
const std::string kSmallTerminfoEntry =
    "printf 'kazootron-small|a small terminal,lines#20,cols#70,use=%s,\\n' \"$TERM\" "
    "> small.src && tic -x -o \"$PWD/terminfo\" small.src && "
    "stty rows 0 cols 0 && TERMINFO=\"$PWD/terminfo\" TERM=kazootron-small "
    "env -u LINES -u COLUMNS ";

// An entry like the session's own with no size at all: the size the terminal reports is the
// one to go by, and ncurses must still be given one to start with.
const std::string kSizelessTerminfoEntry =
    "printf 'kazootron-sizeless|no size,lines@,cols@,use=%s,\\n' \"$TERM\" "
    "> sizeless.src && tic -x -o \"$PWD/terminfo\" sizeless.src && "
    "TERMINFO=\"$PWD/terminfo\" TERM=kazootron-sizeless ";

// The request as ncurses wraps it to `width` columns, joined again.
std::string requestText(const CapturedScreen& screen, int width) {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) {
        text += screen.rowText(row).substr(0, static_cast<std::size_t>(width));
    }
    return text;
}

class UnknownSize : public TerminalTest<::testing::TestWithParam<UnknownSizeCase>> {};

TEST_P(UnknownSize, IsTakenFromTheEnvironmentOrTheTerminfoEntry) {
    const UnknownSizeCase& c = GetParam();
    SessionOptions options;
    options.program = game();
    options.interactiveShell = true;
    TmuxSession session(options);
    ASSERT_TRUE(session.waitForShellPrompts(1).has_value()) << session.capture().dump();
    session.type(c.before + session.commandLine());
    session.pressEnter();

    if (c.measured.empty()) {
        const TmuxSession::WaitResult title = session.waitForText("K A Z O O T R O N", 3, 12);
        ASSERT_TRUE(title.found) << title.screen.dump();
        return;
    }
    // Both sizes the cases measure are 70 columns wide.
    const TmuxSession::WaitResult request = session.waitFor([&](const CapturedScreen& screen) {
        return requestText(screen, 70).find("(" + c.measured + ").") != std::string::npos;
    });
    ASSERT_TRUE(request.found) << "no request naming " << c.measured << ":\n"
                               << request.screen.dump();

    // Once the terminal reports a size, that size is the one that counts.
    session.resize(82, 26);
    const TmuxSession::WaitResult title = session.waitForText("K A Z O O T R O N", 3, 12);
    ASSERT_TRUE(title.found) << title.screen.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UnknownSize,
    ::testing::Values(UnknownSizeCase{"LargeEnoughByTheEnvironment",
                                      "stty rows 0 cols 0 && LINES=25 COLUMNS=80 ", ""},
                      UnknownSizeCase{"TooSmallByTheEnvironment",
                                      "stty rows 0 cols 0 && LINES=20 COLUMNS=70 ",
                                      "it reports 0x0; LINES and COLUMNS say 70x20"},
                      UnknownSizeCase{"TooSmallByTheTerminfoEntry", kSmallTerminfoEntry,
                                      "it reports 0x0; its terminfo entry says 70x20"},
                      UnknownSizeCase{"ReportedWhereTheEntryHasNone", kSizelessTerminfoEntry, ""}),
    [](const ::testing::TestParamInfo<UnknownSizeCase>& testInfo) { return testInfo.param.name; });

}  // namespace
