/*
 * Plays a battle from a fixed starting state for a given number of key presses, then checks the
 * screen, tones and hit points at that stop. A roll cannot be asked for directly, so a test first
 * searches for a starting moment whose battle shows the wanted roll. It then replays from that
 * moment, sometimes with fewer keys to see an earlier stop. This relies on the same state, moment
 * and key count giving the same battle again. One table per fighter drives a shared outcome test,
 * and two more tests cover the prompt on row 18.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"
#include "support/battle_player.h"

namespace battle {
namespace {

using platform::testing::LoggedTone;
using platform::testing::textAt;
using testsupport::Fight;
using testsupport::playBattle;

// Half past nine in seconds, 34200, handed to the search as its starting value.
constexpr double kMorning = 9 * 3600.0 + 30 * 60.0;

game::GameState freshFight(std::string name = "Bob") {
    return testsupport::fighters(std::move(name), 50, 50, 0, "red");
}

// The first moment from which the battle, stopped after `keys` keys, shows the wanted roll.
double findMoment(const game::GameState& start, int keys,
                  const std::function<bool(const Fight&)>& wanted) {
    // Each moment tried is judged by playing the battle from the beginning, so a wanted roll that
    // is rare or needs many keys makes the search slower.
    return testsupport::findMoment(
        kMorning, [&](double moment) { return wanted(playBattle(start, moment, keys)); });
}

struct OutcomeCase {
    bool beansTurn;
    int roll;
    const char* message;
    // Messages are centred on 80 columns: (80 - length) / 2, with a half going to the even number.
    // "MISS!" gives 37.5 and so 38; a message of 51 characters gives 14.5 and so 14.
    int column;
    // Signed differences: -2 means two hit points lost in this turn.
    int beanChange;
    int harryChange;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << (c.beansTurn ? "the bean" : "Harry") << " rolls " << c.roll << ": " << c.message;
}

// GoogleTest needs unique names within one instantiation, so a table may hold each roll only once.
// The two tables may share rolls because their own prefixes keep them apart.
std::string rollName(const ::testing::TestParamInfo<OutcomeCase>& info) {
    return "Roll" + std::to_string(info.param.roll);
}

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, MessageToneAndHitPoints) {
    const OutcomeCase& c = GetParam();
    const game::GameState start = freshFight();
    // The bean's turn stops at the key after its outcome; Harry's turn comes two keys later.
    const int keys = c.beansTurn ? 1 : 3;
    const double moment = findMoment(start, keys, [&](const Fight& stop) {
        if (c.beansTurn) {
            return stop.state.roll == c.roll;
        }
        // Two turn tones: the bean's turn was an ordinary one and Harry's has begun.
        return stop.state.roll == c.roll && stop.tones.size() == 2;
    });
    const Fight stop = playBattle(start, moment, keys);
    // The same battle one key earlier, before the outcome. Subtracting its hit points leaves the
    // effect of this turn alone, which matters for Harry, whose turn follows one of the bean's
    // that may have done damage.
    const Fight before = playBattle(start, moment, keys - 1);
    const std::string message = c.message;
    const std::string name = std::string(c.beansTurn ? "bean " : "Harry ") + std::to_string(c.roll);

    EXPECT_EQ(textAt(stop.screen, 18, c.column, message.size()), message) << name;
    // A blank just before the message proves that it starts at this column and is not the tail of
    // something longer.
    EXPECT_EQ(stop.screen.cell(18, c.column - 1).code, ' ') << name;
    EXPECT_EQ(stop.screen.cell(18, c.column).foreground, 15) << name;

    ASSERT_FALSE(stop.tones.empty()) << name;
    const LoggedTone& turnTone = stop.tones.back();
    EXPECT_EQ(turnTone.durationSubTicks, 22) << name;
    // The pitch is checked as a range. The two ranges do not overlap, so the tone also tells whose
    // turn it was.
    if (c.beansTurn) {
        EXPECT_GE(turnTone.frequencyHz, 1000) << name;
        EXPECT_LE(turnTone.frequencyHz, 2000) << name;
    } else {
        EXPECT_GE(turnTone.frequencyHz, 100) << name;
        EXPECT_LE(turnTone.frequencyHz, 200) << name;
    }

    EXPECT_EQ(stop.state.beanHitPoints - before.state.beanHitPoints, c.beanChange) << name;
    EXPECT_EQ(stop.state.harryHitPoints - before.state.harryHitPoints, c.harryChange) << name;
    // By this stop the turn name has already passed to the other fighter: Spleen after the bean's
    // turn, Bob after Harry's. Roll 8 is exempt from this check.
    if (c.roll != 8) {
        EXPECT_EQ(stop.state.turnName, c.beansTurn ? "Spleen" : "Bob") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BeansTable, OutcomeTest,
    ::testing::Values(
        OutcomeCase{true, 0, "CRITICAL MISS! You hit yourself for 2 damage.", 18, -2, 0},
        OutcomeCase{true, 1, "MISS!", 38, 0, 0}, OutcomeCase{true, 2, "MISS!", 38, 0, 0},
        OutcomeCase{true, 3, "MISS!", 38, 0, 0},
        OutcomeCase{true, 4, "HIT! You damage Harry for 3 damage. Right On!", 18, 0, -3},
        OutcomeCase{true, 5, "HIT! You damage Harry for 1 damage. Not too shabby!", 14, 0, -1},
        OutcomeCase{true, 6, "HIT! You damage Harry for 2 damage.  Woo-hoo!", 18, 0, -2},
        OutcomeCase{true, 7, "HIT! You damage Harry for 4 damage. YAY!", 20, 0, -4},
        OutcomeCase{true, 8, "S-U-P-E-R-P-O-W-A-!-!-!", 28, 0, 0},
        OutcomeCase{true, 9, "You pick some daisies.", 29, 0, 0}),
    rollName);

// The blank that ends the message for roll 5 counts in the centring: 43 characters give 18.5 and
// so column 18, where 42 would give 19.
INSTANTIATE_TEST_SUITE_P(
    HarrysTable, OutcomeTest,
    ::testing::Values(
        OutcomeCase{false, 0, "CRITICAL MISS! Harry hits himself for 2 damage.", 16, 0, -2},
        OutcomeCase{false, 1, "MISS!", 38, 0, 0}, OutcomeCase{false, 2, "MISS!", 38, 0, 0},
        OutcomeCase{false, 3, "MISS!", 38, 0, 0},
        OutcomeCase{false, 4, "HIT! Harry rearranges your face for 3 damage. Ouch!", 14, -3, 0},
        OutcomeCase{false, 5, "HIT! Harry cracks your spine for 1 damage. ", 18, -1, 0},
        OutcomeCase{false, 6, "HIT! Harry slams your bottom for 2 damage.", 19, -2, 0},
        OutcomeCase{false, 7, "HIT! Harry pokes you in the ribs for 4 damage.", 17, -4, 0},
        OutcomeCase{false, 8, "E-V-I-L---S-U-P-E-R-P-O-W-A-!-!-!", 24, 0, 0},
        OutcomeCase{false, 9, "Harry peruses the Watchtower.", 26, 0, 0}),
    rollName);

TEST(BattlePromptTest, FirstPromptThenLaterPromptsForHarryAndTheBean) {
    // An eight-letter name makes the prompts long enough to test how far their padding reaches.
    const game::GameState start = freshFight("Abcdefgh");
    // A moment where the bean's first turn and Harry's are ordinary ones: three turn tones.
    const double moment =
        findMoment(start, 5, [](const Fight& stop) { return stop.tones.size() == 3; });
    const std::string first = "It's now Abcdefgh's turn.  Press any key to view results.";
    // Stops after 0, 2 and 4 keys are prompts, and the odd ones between them are outcomes. All
    // three replays share one moment, so they belong to the same battle.
    const Fight atFirst = playBattle(start, moment, 0);
    EXPECT_EQ(textAt(atFirst.screen, 18, 3, 77), first + std::string(20, ' '))
        << "the longest first prompt runs to column 79";
    EXPECT_EQ(atFirst.screen.cell(18, 80).code, 219) << "the box border is untouched";
    EXPECT_EQ(atFirst.screen.cell(18, 3).foreground, 14);

    const Fight atHarrys = playBattle(start, moment, 2);
    // Later prompts are checked over 63 cells, columns 3 to 65: 56 characters and 7 blanks here,
    // 58 and 5 for the longer name below.
    EXPECT_EQ(textAt(atHarrys.screen, 18, 3, 63),
              "It is now Spleen's turn.  Press any key to view results." + std::string(7, ' '));
    const Fight atBeans = playBattle(start, moment, 4);
    EXPECT_EQ(textAt(atBeans.screen, 18, 3, 63),
              "It is now Abcdefgh's turn.  Press any key to view results." + std::string(5, ' '));
}

TEST(BattlePromptTest, FiftyEightBlanksWipeThePromptBeforeTheOutcome) {
    const game::GameState start = freshFight("Abcdefgh");
    const double moment =
        findMoment(start, 1, [](const Fight& stop) { return stop.state.roll == 1; });
    // The first prompt filled columns 3 to 59, so without the wipe its remains would stand on both
    // sides of "MISS!". The 78 cells from column 2 are 36 blanks, the 5 letters in columns 38 to
    // 42, and 37 blanks.
    const Fight stop = playBattle(start, moment, 1);
    EXPECT_EQ(textAt(stop.screen, 18, 2, 78),
              std::string(36, ' ') + "MISS!" + std::string(37, ' '));
}

}  // namespace
}  // namespace battle
