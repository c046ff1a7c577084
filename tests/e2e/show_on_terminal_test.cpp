// A show played on the real terminal ends on exactly the picture the screen model holds:
// every glyph, colour, background and blink, after a flood of scrolls and a scene of moves.

#include <gtest/gtest.h>

#include <string>

#include "battle/superpowers.h"
#include "platform/screen/cp437.h"
#include "platform/screen/palette.h"
#include "platform/testing/test_back_end.h"
#include "support/game_player.h"
#include "support/known_show_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using testsupport::CapturedScreen;
using testsupport::TmuxSession;

// One show, run two ways: `name` is the argument given to the program in the terminal, and `show`
// is the function called inside the test's own process. Both must mean the same show, or the two
// pictures compared have nothing to do with each other.
struct ShowCase {
    const char* name;
    void (*show)(game::Context&);
    int rows = 25;  // of the terminal it plays in
};

// Plays the show to its end in this process, on a test back end and from the known state, and
// returns the screen by value, since the back end ends with this call.
platform::ScreenModel modelPicture(void (*show)(game::Context&)) {
    platform::testing::TestBackEnd backEnd;
    game::Context context{backEnd.console, testsupport::knownShowState()};
    show(context);
    return backEnd.console.screen();
}

// Where the terminal's cell differs from the model's, a description of the first such cell.
std::string firstDifference(const CapturedScreen& shown, const platform::ScreenModel& model) {
    // Rows below the text area are not compared, so one check serves terminals of 25 and of 24
    // rows.
    for (int row = 1; row <= platform::ScreenModel::kTextAreaRows; ++row) {
        for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
            const platform::Cell& cell = model.cell(row, column);
            const auto& seen = shown.cell(row, column);
            const std::string glyph = platform::utf8Encode(platform::unicodeForCp437(cell.code));
            // Only the low three bits choose the background: 12 is compared as 4.
            const int background = platform::nearestXterm256Colour(cell.background & 7);
            // A space has no ink, so its foreground and blink may differ unseen; its glyph and
            // background must still match.
            const bool blank = cell.code == ' ';
            // A foreground of 16 or more means blinking: 20 must blink, 4 must not.
            const bool same =
                seen.glyph == glyph && seen.background == background &&
                (blank || (seen.foreground == platform::nearestXterm256Colour(cell.foreground) &&
                           seen.blink == (cell.foreground >= 16)));
            if (!same) {
                // The terminal's colours are printed as xterm numbers and the model's as its own,
                // so differing numbers alone do not show which attribute failed.
                return "row " + std::to_string(row) + " column " + std::to_string(column) +
                       ": the terminal shows \"" + seen.glyph + "\" in " +
                       std::to_string(seen.foreground) + " on " + std::to_string(seen.background) +
                       (seen.blink ? " blinking" : "") + ", the model \"" + glyph + "\" in " +
                       std::to_string(cell.foreground) + " on " + std::to_string(cell.background);
            }
        }
    }
    // Empty means the pictures match; the wait in the test below ends on it.
    return "";
}

class ShowOnTerminal : public testsupport::TerminalTest<::testing::TestWithParam<ShowCase>> {};

TEST_P(ShowOnTerminal, EndsOnTheModelsPictureCellForCell) {
    const std::string program = testsupport::failingProgram();
    ASSERT_FALSE(program.empty()) << "KAZOOTRON_BINARY should name the game";
    testsupport::SessionOptions options;
    options.program = program;
    options.arguments = {GetParam().name};
    options.rows = GetParam().rows;
    TmuxSession session(options);
    ASSERT_TRUE(came(session.waitForText("K A Z O O T R O N", 3, 12)));
    session.pressKey("Space");

    const platform::ScreenModel model = modelPicture(GetParam().show);
    std::string difference;
    const auto result = session.waitFor(
        [&](const CapturedScreen& shown) {
            difference = firstDifference(shown, model);
            return difference.empty();
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(result.found) << GetParam().name << ": " << difference << "\n"
                              << result.screen.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Shows, ShowOnTerminal,
    ::testing::Values(
        ShowCase{"sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>},
        ShowCase{"waternose", battle::playBeanSuperpower<game::Superpower::waternose>},
        ShowCase{"vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>},
        ShowCase{"meanpower", battle::playMeanPower}, ShowCase{"flood", testsupport::floodAndStay}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A terminal of 24 rows shows the text area whole: its last row, bottom right cell included,
// is written without scrolling the picture, and floods scroll it as in a taller terminal.
INSTANTIATE_TEST_SUITE_P(
    ShowsIn80x24, ShowOnTerminal,
    ::testing::Values(
        ShowCase{"sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>, 24},
        ShowCase{"waternose", battle::playBeanSuperpower<game::Superpower::waternose>, 24},
        ShowCase{"vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>, 24},
        ShowCase{"meanpower", battle::playMeanPower, 24},
        ShowCase{"flood", testsupport::floodAndStay, 24}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
