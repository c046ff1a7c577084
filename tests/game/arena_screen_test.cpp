/*
 * Draws the arena on a test console from a prepared game state and compares the resulting screen
 * with literals. The fixture owns the console and the context; draw() puts a state into the
 * context, runs drawArena and hands back the console's screen. One test compares the whole picture
 * in glyphs and colours, and the others look at the few cells that change with hit points, name or
 * bean colour. The last test draws over leftover text and then draws again, to show that the
 * picture depends on the state and not on what stood there before.
 */
#include "game/arena_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"

namespace game {
namespace {

using platform::testing::foregroundRows;
using platform::testing::glyphRows;

// Sets just the fields these tests vary; the rest of the state keeps its defaults. The colour
// defaults to yellow because the colour literal expects e, light yellow, for the bean.
GameState arenaState(std::string name, std::int16_t bean, std::int16_t harry,
                     std::string colour = "yellow") {
    GameState state;
    state.beanName = std::move(name);
    state.beanColour = std::move(colour);
    state.beanHitPoints = bean;
    state.harryHitPoints = harry;
    return state;
}

// The whole arena for Bob with 15 and Harry with 17; blanks between the boxes' edges.
const char* const kBobArenaGlyphs =
    "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
    "█ Bob                                                    Harry the Mean Spleen █\n"
    "█  15                                                                      17  █\n"
    "█                                                                              █\n"
    "█                                                                              █\n"
    "█                                                                              █\n"
    "█                                                          ▀█▀ ▀█▀             █\n"
    "█                                                           █▄ ▄█              █\n"
    "█        ▄█▀█▀█▄                                          ▄█▀▀█▀▀█▄            █\n"
    "█        ██▀▀▀██                                           ██▄█▄██             █\n"
    "█      ▄▀███████▀▄                                     █▄▄▄▄▄███▄▄▄▄▄█         █\n"
    "█        ▀█████▀                                            █▓▒▓█              █\n"
    "█        ▄█▀▀▀█▄                                          ▄███████▄            █\n"
    "█___*__*_______*_*___*_______*____*____________*______*____*_______*___________█\n"
    "█▓░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒█\n"
    "█▓░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒▓█░▓▒█░▓▒█░▓▒▓█▓▓▒▓▒▒▓▓█▒░▓░▒█\n"
    "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
    "█                                                                              █\n"
    "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█\n"
    "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
    "█ KAZOOTRON: a bean, a spleen and a fight to the finish                        █\n"
    "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█\n"
    "                                                                                \n"
    "                                                                                \n";

// Foreground colours of the same screen in hex-like digits (e = yellow bean, d = Harry,
// b = light cyan texts and middle box, 3 = cyan boxes, 2 = green ground, 4 = red flowers).
// Blank cells carry whatever colour wrote them and are not checked.
const char* const kBobArenaColours =
    "33333333333333333333333333333333333333333333333333333333333333333333333333333333\n"
    "3 bbb                                                    bbbbb bbb bbbb bbbbbb 3\n"
    "3  bb                                                                      bb  3\n"
    "3                                                                              3\n"
    "3                                                                              3\n"
    "3                                                                              3\n"
    "3                                                          ddd ddd             3\n"
    "3                                                           dd dd              3\n"
    "3        eeeeeee                                          ddddddddd            3\n"
    "3        eeeeeee                                           ddddddd             3\n"
    "3      eeeeeeeeeee                                     ddddddddddddddd         3\n"
    "3        eeeeeee                                            ddddd              3\n"
    "3        eeeeeee                                          ddddddddd            3\n"
    "32224224222222242422242222222422224222222222222422222242222422222224222222222223\n"
    "32222222222222222222222222222222222222222222222222222222222222222222222222222223\n"
    "32222222222222222222222222222222222222222222222222222222222222222222222222222223\n"
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
    "b                                                                              b\n"
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
    "33333333333333333333333333333333333333333333333333333333333333333333333333333333\n"
    "3 bbbbbbbbbb b bbbbb b bbbbbb bbb b bbbbb bb bbb bbbbbb                        3\n"
    "33333333333333333333333333333333333333333333333333333333333333333333333333333333\n"
    "                                                                                \n"
    "                                                                                \n";

// Colour digits of non-blank cells only, blanks as blanks, for comparison with the literal.
std::string visibleColours(const platform::ScreenModel& screen) {
    // One character stands for one cell here, with a newline after 80 of them, so row r, column c
    // lies at (r - 1) * 81 + (c - 1). Row 2, column 3 is index 83, the first b of Bob's name. The
    // glyph rows could not be indexed this way, as their block characters take several bytes.
    std::string colours = foregroundRows(screen);
    std::size_t index = 0;
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column, ++index) {
            if (screen.cell(row, column).code == ' ') {
                colours[index] = ' ';
            }
        }
        // Without this step the index would fall one further behind with each row, and colours
        // would be blanked in the wrong cells.
        ++index;  // the newline
    }
    return colours;
}

// The back end must stay declared before the context: members are initialised in the order of
// their declaration, and the context is built from the back end's console.
class ArenaTest : public ::testing::Test {
  protected:
    ArenaTest() : context{backEnd.console, {}} {}

    // Replaces the whole state, so nothing carries over from an earlier call except what the
    // console itself holds. The result is a reference to the live screen; a test that draws again
    // and still needs the earlier picture has to copy it first.
    const platform::ScreenModel& draw(GameState state) {
        context.state = std::move(state);
        drawArena(context);
        return backEnd.console.screen();
    }

    platform::testing::TestBackEnd backEnd;
    Context context;
};

TEST_F(ArenaTest, WholeScreenCellByCell) {
    const platform::ScreenModel& screen = draw(arenaState("Bob", 15, 17));
    EXPECT_EQ(glyphRows(screen), kBobArenaGlyphs);
    EXPECT_EQ(visibleColours(screen), kBobArenaColours);
    // This is the console's current colour, which later text would be written in. No cell shows
    // it, so the two comparisons above cannot cover it.
    EXPECT_EQ(backEnd.console.screen().foreground(), 13) << "the arena leaves light magenta";
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // An assertion rather than an expectation, so that a wrong background stops at its
            // first cell instead of reporting up to 1920 of them.
            ASSERT_EQ(screen.cell(row, column).background, 0) << row << "," << column;
        }
    }
}

// A number takes a place for the sign, then its digits, then a blank: 15 gives " 15 " and -10
// gives "-10 ". The texts are wider than the number so that stray glyphs after it are caught too.
// Harry's six glyphs run from column 75 to 80 and therefore end in the box's right edge, which
// must not be pushed aside.
struct NumberCase {
    const char* name;
    std::int16_t bean;
    std::int16_t harry;
    const char* beanText;   // row 3 from column 3
    const char* harryText;  // row 3 from column 75
};

class ArenaNumberTest : public ArenaTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ArenaNumberTest, HitPointsStandAsListNumbers) {
    const NumberCase& c = GetParam();
    const platform::ScreenModel& screen = draw(arenaState("Bob", c.bean, c.harry));
    EXPECT_EQ(platform::testing::glyphsAt(screen, 3, 3, 4), c.beanText) << c.name;
    EXPECT_EQ(platform::testing::glyphsAt(screen, 3, 75, 6), c.harryText) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ArenaNumberTest,
                         ::testing::Values(NumberCase{"two digits", 15, 21, " 15 ", " 21  █"},
                                           NumberCase{"one digit", 3, 9, " 3  ", " 9   █"},
                                           NumberCase{"zero", 0, 0, " 0  ", " 0   █"},
                                           NumberCase{"negative", -2, -1, "-2  ", "-1   █"},
                                           NumberCase{"negative two digits", -10, -3, "-10 ",
                                                      "-3   █"}),
                         [](const auto& testInfo) {
                             // Test names may hold only letters, digits and underscores, so "two
                             // digits" becomes "two_digits".
                             std::string name = testInfo.param.name;
                             for (char& c : name) {
                                 if (c == ' ')
                                     c = '_';
                             }
                             return name;
                         });

TEST_F(ArenaTest, EightCharacterNameEndsInColumnTen) {
    // The frame takes column 1 and a blank column 2, so eight letters fill columns 3 to 10. The
    // two blanks after them show that nothing follows the name.
    const platform::ScreenModel& screen = draw(arenaState("Abcdefgh", 10, 12));
    EXPECT_EQ(platform::testing::glyphsAt(screen, 2, 1, 12), "█ Abcdefgh  ");
}

TEST_F(ArenaTest, UnknownColourWordGivesLightGreyBean) {
    const platform::ScreenModel& screen = draw(arenaState("Bob", 15, 17, "LIGHT BLUE"));
    // Both cells belong to the bean and hold a visible glyph: the left end of its widest row and
    // the right end of its top row. A blank cell would prove nothing, since its colour is not
    // fixed.
    EXPECT_EQ(screen.cell(11, 8).foreground, 7);
    EXPECT_EQ(screen.cell(9, 16).foreground, 7);
}

TEST_F(ArenaTest, DrawingTwiceGivesTheSameScreenAndNothingOfTheEarlierOneSurvives) {
    // Row 18 is the inside of the middle box, which is empty in the expected picture. The 36
    // characters end in column 65, so they stay within that row.
    backEnd.console.moveCursor(18, 30);
    backEnd.console.printText("HIT! Some message that the turn left");
    // Copied on purpose. As a reference it would name the same live screen as the second result,
    // and the comparisons below would hold whatever was drawn.
    const platform::ScreenModel first = draw(arenaState("Bob", 15, 17));
    const platform::ScreenModel& second = draw(arenaState("Bob", 15, 17));
    EXPECT_EQ(glyphRows(second), glyphRows(first));
    EXPECT_EQ(visibleColours(second), visibleColours(first));
    // Two equal screens could both still contain the old message; only the comparison with the
    // literal shows that it is gone.
    EXPECT_EQ(glyphRows(second), kBobArenaGlyphs);
}

}  // namespace
}  // namespace game
