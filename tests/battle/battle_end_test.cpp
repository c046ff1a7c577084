/*
 * Checks how a fight ends and who acts next, by playing battles on a test back end and reading the
 * frames, tones, message rows and game state they leave. Where a test needs a particular roll,
 * findMoment searches from kEvening for a starting moment whose battle meets a condition, and
 * playBattle runs that moment again for the assertions. This relies on the moment deciding the
 * draws, so that a repeat gives the same rolls. Further tests run the mean power and the two end
 * screens on their own, and the last drives the main cycle from the first title to quitting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/end_screens.h"
#include "battle/superpowers.h"
#include "game/arena_screen.h"
#include "platform/base/program_end.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"
#include "session/main_cycle.h"
#include "support/battle_player.h"
#include "support/show_harness.h"

namespace battle {
namespace {

using platform::ScreenModel;
using platform::testing::glyphsAt;
using platform::testing::textAt;
using testsupport::Fight;
using testsupport::fighters;
using testsupport::findMoment;
using testsupport::playBattle;

// Seconds since midnight: 19 * 3600 + 5 * 60 = 68700, five past seven in the evening.
constexpr double kEvening = 19 * 3600.0 + 5 * 60.0;
// The battle tests read exactly as many cells as a slogan has characters, 72 here and 76 for the
// losing one, so a change to the blanks must be matched in those widths.
constexpr const char* kWinSlogan =
    "        Y  O  U         W  I  N        B  E  A  N        C  H  A  M  P !";
constexpr const char* kLoseSlogan =
    "        Y  O  U       L  O  S  E       L  O  S  E  R      B  R  E  A  T  H !";

// Harry's turns are recognised by the wording of their messages, so this list must follow any
// rewording in the battle. If a phrase were missing, the Spleen test could pass although Harry had
// acted.
bool isHarrysMessage(const std::string& row18) {
    for (const char* opening : {"HIT! Harry", "CRITICAL MISS! Harry", "Harry peruses", "E-V-I-L"}) {
        if (row18.find(opening) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The screen presented just before the end screen began: the last one with the arena on it.
const ScreenModel& lastArenaFrame(const Fight& result) {
    // The end screen's own frames come last, so the search runs backwards past them. They cannot
    // be taken for the arena, because an end screen leaves rows 14 and 15 blank.
    for (auto frame = result.frames.rbegin(); frame != result.frames.rend(); ++frame) {
        if (frame->cell(14, 1).code == 219 && frame->cell(15, 2).code == 178) {
            return *frame;
        }
    }
    // Static, so that the reference stays valid after the return. ADD_FAILURE marks the test as
    // failed but does not stop it, so something must still be returned. The other return refers
    // into result.frames, so the caller has to keep its Fight alive while using the frame.
    static const ScreenModel none;
    ADD_FAILURE() << "no arena was presented";
    return none;
}

TEST(BattleEndTest, BeansCriticalMissLosesOnItsOwnTurnWithTheNegativeCountShown) {
    const game::GameState start = fighters("Bob", 1, 50);
    // Ending within two keys on a roll of 0 picks out the bean's own critical miss, which costs 2
    // hit points: 1 - 2 = -1.
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 2);
        return f.ended && f.state.roll == 0;
    });
    const Fight result = playBattle(start, moment, 2);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.state.beanHitPoints, -1);
    // Four cells are read, so the blanks after the number count too: a digit left over from a
    // longer earlier count would fail the test.
    EXPECT_EQ(glyphsAt(lastArenaFrame(result), 3, 3, 4), "-1  ");
    EXPECT_EQ(textAt(result.frames.back(), 12, 1, 76), kLoseSlogan);
    EXPECT_EQ(result.messageRows.size(), 2u) << "no key is awaited after the end screen";
}

TEST(BattleEndTest, HarrysCriticalMissWinsOnHarrysTurn) {
    const game::GameState start = fighters("Bob", 50, 2);
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 4);
        // The bean's own turn did Harry no harm, so his critical miss took his last two points.
        return f.ended && f.state.roll == 0 && f.state.harryHitPoints == 0;
    });
    const Fight result = playBattle(start, moment, 4);
    EXPECT_EQ(result.state.harryHitPoints, 0);
    // A count that is not negative has a blank where the minus sign would stand, hence " 0  " here
    // against "-1  " for the bean above.
    EXPECT_EQ(glyphsAt(lastArenaFrame(result), 3, 75, 4), " 0  ");
    EXPECT_EQ(textAt(result.frames.back(), 12, 1, 72), kWinSlogan);
}

TEST(BattleEndTest, HarryIsTestedFirstWhenBothHaveFallen) {
    // The bean starts already down and hits Harry for his last point: the bean wins.
    const game::GameState start = fighters("Bob", 0, 1);
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 2);
        return f.ended && f.state.roll >= 4 && f.state.roll <= 7;
    });
    const Fight result = playBattle(start, moment, 2);
    // The bean began at 0 and Harry is now below 1 as well, so both conditions for an end hold.
    // The winning slogan shows that Harry's count is the one tested first.
    EXPECT_LT(result.state.harryHitPoints, 1);
    EXPECT_EQ(textAt(result.frames.back(), 12, 1, 72), kWinSlogan);
}

TEST(BattleEndTest, HitPointsAreNeverClamped) {
    const game::GameState start = fighters("Bob", 50, 50);
    // With 50 points a side the fight is not cut short during the search. The condition asks for a
    // roll of 7 after which the turn has come back to Bob.
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 4);
        return f.state.roll == 7 && f.state.turnName == "Bob" && f.tones.size() == 2;
    });
    // Same moment, same blows, but the bean has only 2 points to lose: the hit of 4 takes it to 2
    // - 4 = -2, and the count stays there instead of stopping at 0.
    const Fight result = playBattle(fighters("Bob", 2, 50), moment, 4);
    EXPECT_EQ(result.state.beanHitPoints, -2);
    EXPECT_EQ(glyphsAt(lastArenaFrame(result), 3, 3, 4), "-2  ");
    EXPECT_TRUE(result.ended);
}

TEST(BattleTurnOrderTest, BeanNamedSpleenNeverLetsHarryAct) {
    // 3000 hit points a side keep both fighters standing through all 120 keys, so an early end
    // cannot be the reason Harry stays silent.
    const Fight spleen = playBattle(fighters("Spleen", 3000, 3000), kEvening, 120);
    for (const std::string& row : spleen.messageRows) {
        EXPECT_FALSE(isHarrysMessage(row)) << row;
    }
    // The name is compared with regard to case, so this bean gets an ordinary fight. It also
    // proves that isHarrysMessage does find Harry's rows, without which the loop above would pass
    // on nothing.
    const Fight shouting = playBattle(fighters("SPLEEN", 3000, 3000), kEvening, 120);
    int harrysTurns = 0;
    for (const std::string& row : shouting.messageRows) {
        harrysTurns += isHarrysMessage(row);
    }
    EXPECT_GT(harrysTurns, 10) << "a bean named SPLEEN fights Harry normally";
}

TEST(BattleTurnOrderTest, AttractivenessGivesTheBeanTwoTurnsInARow) {
    const game::GameState start = fighters("Bob", 50, 50, 6);
    // One key leads to the first turn's message. The bean's announcement fills columns 28 to 50 of
    // row 18, while Harry's begins at column 24 with its longer "E-V-I-L---", so the two cannot be
    // confused.
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 1);
        return textAt(f.frames.back(), 18, 28, 23) == "S-U-P-E-R-P-O-W-A-!-!-!";
    });
    // Keys: the first prompt, the superpower message and the show's last picture; the game
    // then waits on the prompt that follows.
    const Fight result = playBattle(start, moment, 3);
    // Harry is unharmed and the prompt names Bob again, although Bob has just acted. The row is a
    // string counted from 0, so substr(2, 23) begins at column 3.
    EXPECT_EQ(result.state.harryHitPoints, 50);
    EXPECT_EQ(result.messageRows.back().substr(2, 23), "It is now Bob's turn.  ");
}

TEST(MeanPowerTest, SparkTrailBlastAndTones) {
    const testsupport::ShowRun run = testsupport::runShow(battle::playMeanPower);
    const ScreenModel& screen = run.screen;
    // Columns 18 to 55 are 38 cells, as many as the 38 tones of the first part of the sound
    // checked below.
    for (int column = 18; column <= 55; ++column) {
        EXPECT_EQ(screen.cell(11, column).code, 21) << "spark at column " << column;
        EXPECT_EQ(screen.cell(11, column).foreground, 10) << column;
    }
    EXPECT_EQ(glyphsAt(screen, 11, 8, 9), "▄▀███████") << "the bean keeps columns 8 to 16";
    EXPECT_EQ(screen.cell(11, 8).foreground, 2);
    EXPECT_EQ(screen.cell(11, 16).foreground, 2);
    EXPECT_EQ(glyphsAt(screen, 10, 16, 2), "█▄");
    EXPECT_EQ(glyphsAt(screen, 12, 16, 2), "█▀");
    // These five cells at the bean's front edge end in colour 10, while (11, 16) in their midst
    // keeps colour 2, as checked above.
    for (const auto& [row, column] : {std::pair{10, 16}, {10, 17}, {11, 17}, {12, 16}, {12, 17}}) {
        EXPECT_EQ(screen.cell(row, column).foreground, 10) << row << "," << column;
    }
    EXPECT_EQ(screen.cell(10, 15).foreground, 2) << "the rest of the bean keeps its colour";

    // The first 38 tones go from 5500 down to 1800 Hz, which fits a step of 100 Hz (5500 - 37 *
    // 100), and the next 72 go from 100 to 500 Hz. Index 37 is therefore the last tone of the
    // first part and 38 the first of the second.
    ASSERT_EQ(run.tones.size(), 38u + 72u);
    EXPECT_EQ(run.tones.front().frequencyHz, 5500);
    EXPECT_EQ(run.tones[37].frequencyHz, 1800);
    EXPECT_EQ(run.tones[38].frequencyHz, 100);
    EXPECT_EQ(run.tones.back().frequencyHz, 500);
    EXPECT_EQ(run.tones[38].durationSubTicks, 11);
    std::int64_t total = 0;
    for (const auto& tone : run.tones) {
        total += tone.durationSubTicks;
    }
    EXPECT_EQ(total, 38 * 22 + 72 * 11);
    EXPECT_EQ(run.draws, 1000u);
    game::GameState expected = run.before;
    // The whole state is compared, so a stray change to another field fails as well. The
    // subtraction is done in int and has to be cast back to the field's 16 bits.
    expected.beanHitPoints = static_cast<std::int16_t>(expected.beanHitPoints - 3);
    EXPECT_EQ(run.after, expected) << "the mean power costs the bean 3 hit points, and no more";
}

TEST(MeanPowerTest, BeanLosesThreeAfterTheShowAndGetsTheTurn) {
    const game::GameState start = fighters("Bob", 50, 50);
    const double moment = findMoment(kEvening, [&](double m) {
        const Fight f = playBattle(start, m, 3);
        return textAt(f.frames.back(), 18, 24, 33) == "E-V-I-L---S-U-P-E-R-P-O-W-A-!-!-!";
    });
    // Three keys stop at Harry's announcement and a fourth plays the show, so the two runs differ
    // by the show: 3 hit points and 38 + 72 = 110 tones.
    const Fight beforeShow = playBattle(start, moment, 3);
    const Fight afterShow = playBattle(start, moment, 4);
    EXPECT_EQ(afterShow.state.beanHitPoints, beforeShow.state.beanHitPoints - 3);
    EXPECT_EQ(afterShow.state.turnName, "Bob");
    EXPECT_EQ(afterShow.tones.size(), beforeShow.tones.size() + 110);
}

struct EndScreenCase {
    const char* name;
    void (*screen)(game::Context&);
    const char* slogan;
    // Each flash sounds at k times this pitch, with k from 0 to 10: up to 10000 Hz on the winning
    // screen and 500 Hz on the losing one.
    int factorHz;
};

class EndScreenTest : public ::testing::TestWithParam<EndScreenCase> {};

TEST_P(EndScreenTest, HundredAndOneFlashesOneTickEach) {
    const EndScreenCase& c = GetParam();
    bool sawSilence = false;
    bool sawTop = false;
    // Steps of 7.3 give six starting moments, from 0 to 36.5 seconds on, and so 6 * 101 = 606
    // flashes in which both k = 0 and k = 10 have to turn up. The moments are fixed, so the
    // outcome does not vary between runs.
    for (double moment = kEvening; moment < kEvening + 40; moment += 7.3) {
        platform::testing::TestBackEnd backEnd(moment);
        game::Context context{backEnd.console, fighters("Bob", 0, 5)};
        const game::GameState before = context.state;
        c.screen(context);
        const auto& tones = backEnd.toneLog.tones();
        ASSERT_EQ(tones.size(), 101u) << c.name;
        for (std::size_t pass = 0; pass < tones.size(); ++pass) {
            EXPECT_EQ(tones[pass].durationSubTicks, 22) << c.name;
            EXPECT_EQ(tones[pass].frequencyHz % c.factorHz, 0) << c.name;
            EXPECT_LE(tones[pass].frequencyHz, 10 * c.factorHz) << c.name;
            // The first tone has none before it. Each later one must start just as the previous
            // one ends, so no pause may creep in between flashes.
            if (pass > 0) {
                EXPECT_EQ(tones[pass].startSubTicks, tones[pass - 1].startSubTicks + 22);
            }
            sawSilence |= tones[pass].frequencyHz == 0;
            sawTop |= tones[pass].frequencyHz == 10 * c.factorHz;
        }
        const ScreenModel& screen = backEnd.console.screen();
        // The division is exact, since the frequency was checked above to be a multiple of the
        // factor.
        const int lastK = tones.back().frequencyHz / c.factorHz;
        EXPECT_EQ(textAt(screen, 12, 1, 80),
                  std::string(c.slogan) + std::string(80 - std::string(c.slogan).size(), ' '));
        // Column 9 holds the slogan's first letter, after eight blanks. It keeps the colour of the
        // last flash, from 5 for k = 0 to 15 for k = 10.
        EXPECT_EQ(screen.cell(12, 9).foreground, lastK + 5) << c.name;
        for (int row = 1; row <= 24; ++row) {
            if (row != 12) {
                ASSERT_EQ(textAt(screen, row, 1, 80), std::string(80, ' ')) << row;
            }
        }
        EXPECT_EQ(screen.cursorRow(), 13);
        EXPECT_EQ(context.state, before);
        EXPECT_EQ(backEnd.terminal.keysTaken(), 0);
    }
    EXPECT_TRUE(sawSilence) << c.name << ": k = 0 gives a silent tick";
    EXPECT_TRUE(sawTop) << c.name << ": k = 10 is used, not drawn again";
}

INSTANTIATE_TEST_SUITE_P(Screens, EndScreenTest,
                         ::testing::Values(EndScreenCase{"win", showVictory, kWinSlogan, 1000},
                                           EndScreenCase{"lose", showDefeat, kLoseSlogan, 50}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MainCycleTest, WholeGameThenTheNextTitleAtOnceThenQuit) {
    platform::testing::TestBackEnd backEnd(kEvening);
    game::Context context{backEnd.console, {}};
    int namePrompts = 0;
    bool waitedOnAnEndScreen = false;
    // Answers according to what the screen shows. At the two prompts typeLine supplies the keys,
    // so the callback returns none of its own; any other screen gets "x", which carries the battle
    // on to its end.
    backEnd.terminal.setPlayer([&](const ScreenModel& shown) -> std::optional<platform::Key> {
        const std::string row12 = textAt(shown, 12, 1, 80);
        // Comes before the returns so that every screen passed in is looked at. Both slogans
        // contain these letters, so it does not matter who wins.
        waitedOnAnEndScreen |= row12.find("Y  O  U") != std::string::npos;
        if (shown.cursorRow() == 10 && textAt(shown, 10, 5, 25) == "What is your bean's name?") {
            ++namePrompts;
            // The first name starts a game; the second makes the cycle throw ProgramEnd, which is
            // what brings the test to an end.
            backEnd.terminal.typeLine(namePrompts == 1 ? "Bob" : "quit");
            return std::nullopt;
        }
        if (shown.cursorRow() == 11 && textAt(shown, 11, 5, 24) == "What colour is your bean") {
            backEnd.terminal.typeLine("red");
            return std::nullopt;
        }
        return "x";
    });
    EXPECT_THROW(session::mainCycle(context), platform::ProgramEnd);
    EXPECT_EQ(namePrompts, 2);
    EXPECT_FALSE(waitedOnAnEndScreen) << "the next title follows the end screen with no key";
    EXPECT_EQ(textAt(backEnd.console.screen(), 10, 5, 30), "What is your bean's name? quit");
    EXPECT_EQ(backEnd.console.screen().cell(3, 12).code, 'K') << "over the next game's title";
}

}  // namespace
}  // namespace battle
