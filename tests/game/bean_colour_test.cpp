#include "game/bean_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_back_end.h"
#include "support/case_names.h"

namespace game {
namespace {

struct ColourCase {
    std::string typed;
    int expectedForeground;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class ApplyBeanColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ApplyBeanColourTest, TypedWordGivesItsForegroundAndLeavesTheRestAlone) {
    platform::testing::TestBackEnd backEnd;
    Context context{backEnd.console, {}};
    context.state.beanColour = GetParam().typed;
    // A blue background, as on some of the show screens, and some unrelated foreground.
    backEnd.console.setColour(12, 1);
    const GameState before = context.state;

    applyBeanColour(context);

    EXPECT_EQ(backEnd.console.screen().foreground(), GetParam().expectedForeground)
        << '"' << GetParam().typed << '"';
    EXPECT_EQ(backEnd.console.screen().background(), 1) << "the background stays";
    EXPECT_EQ(context.state, before) << "the colour word is not changed";
}

INSTANTIATE_TEST_SUITE_P(
    Words, ApplyBeanColourTest,
    ::testing::Values(
        // The table, top to bottom.
        ColourCase{"BLUE", 1}, ColourCase{"GREEN", 2}, ColourCase{"CYAN", 3}, ColourCase{"RED", 4},
        ColourCase{"MAGENTA", 5}, ColourCase{"BROWN", 6}, ColourCase{"WHITE", 15},
        ColourCase{"GRAY", 8}, ColourCase{"YELLOW", 14},
        // Any letter case.
        ColourCase{"blue", 1}, ColourCase{"Blue", 1}, ColourCase{"bLuE", 1},
        ColourCase{"yellow", 14}, ColourCase{"gray", 8},
        // Everything else is light grey: the British spelling, light and dark shades, black,
        // the empty answer, a near miss, a word with a blank or a part of a name.
        ColourCase{"GREY", 7}, ColourCase{"grey", 7}, ColourCase{"LIGHT BLUE", 7},
        ColourCase{"DARK RED", 7}, ColourCase{"BLACK", 7}, ColourCase{"", 7}, ColourCase{"BLU", 7},
        ColourCase{"BLUEGREEN", 7}, ColourCase{"BLUE ", 7}, ColourCase{" RED", 7},
        ColourCase{"7", 7},
        // A match needs the same length: a stray byte after the word is not ignored.
        ColourCase{std::string("RED\0", 4), 7}),
    // The word itself, with the blanks and the stray byte around it named.
    [](const ::testing::TestParamInfo<ColourCase>& testInfo) {
        std::string word = testInfo.param.typed;
        std::string after;
        if (!word.empty() && word.back() == '\0') {
            word.pop_back();
            after = "_Nul";
        }
        if (!word.empty() && word.back() == ' ') {
            word.pop_back();
            after = "_Blank";
        }
        const bool blankBefore = !word.empty() && word.front() == ' ';
        const std::string name = testsupport::caseName(word) + after;
        return blankBefore ? "Blank_" + name : name;
    });

}  // namespace
}  // namespace game
