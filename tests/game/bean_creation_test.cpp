/*
 * Runs bean creation on a test back end with typed answers queued in advance, then checks the
 * screen and the state it leaves. Most screen tests go through create(), which shows the title
 * first and keeps a copy of it, because creation draws inside that picture. The rolls follow from
 * the back end's time of day, so the tests compare texts with the state or compare two runs from
 * the same moment. createAt() serves the rule and range tests, where only the resulting state
 * counts, and starts from a fresh back end on each call.
 */
#include "game/bean_creation.h"

#include <gtest/gtest.h>

#include <string>

#include "game/title_screen.h"
#include "platform/base/program_end.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"
#include "support/case_names.h"

namespace game {
namespace {

using platform::testing::glyphsAt;

// Ten past three in the afternoon: a time of day whose rolls the tests below rely on only
// through the state they leave, never through hard-coded values.
constexpr double kAfternoon = 15 * 3600.0 + 10 * 60.0;

class BeanCreationTest : public ::testing::Test {
  protected:
    BeanCreationTest() : backEnd(kAfternoon), context{backEnd.console, {}} {}

    // The title screen, then creation with these answers and one key to leave it.
    void create(std::string_view name, std::string_view colour) {
        // The title has to be copied before creation writes over it. The input is queued before
        // the call in the order creation reads it: name, colour, then the key that ends it.
        showTitle(context);
        titleScreen = backEnd.console.screen();
        backEnd.terminal.typeLine(name);
        backEnd.terminal.typeLine(colour);
        backEnd.terminal.pressKey(" ");
        createBean(context);
    }

    const platform::ScreenModel& screen() const { return backEnd.console.screen(); }

    // The glyphs of a row between the frame's bars, columns 3 to 78.
    std::string inside(int row) const { return glyphsAt(screen(), row, 3, 76); }

    platform::testing::TestBackEnd backEnd;
    Context context;
    platform::ScreenModel titleScreen;
};

// The text must not be longer than the wanted width, since the subtraction is unsigned.
std::string padded(std::string text, std::size_t glyphs = 76) {
    // Every glyph used here is one character wide; count code points, not bytes.
    std::size_t count = 0;
    for (const unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped. The bean's mark
        // has three bytes, of which the first alone counts, so it adds one glyph.
        count += (c & 0xC0) != 0x80;
    }
    return text + std::string(glyphs - count, ' ');
}

TEST_F(BeanCreationTest, TypicalBeanScreenRowByRow) {
    create("Bob", "red");
    const GameState& state = context.state;
    ASSERT_GE(state.beanHitPoints, 10);
    ASSERT_LE(state.beanHitPoints, 19);
    ASSERT_GE(state.harryHitPoints, 12);
    ASSERT_LE(state.harryHitPoints, 21);
    // The position in this list is the value of beanPower: 0 is SUGARLIPS and 9 is SPACE-AGE
    // GLASSES.
    const std::string powers[] = {
        "SUGARLIPS",   "WATERNOSE",      "FLATULENCE",  "THIRD EYE",       "VAMPIRISM",
        "LAVA BREATH", "ATTRACTIVENESS", "FROG TONGUE", "WEIRD BIRTHMARK", "SPACE-AGE GLASSES"};

    EXPECT_EQ(inside(10), padded("  What is your bean's name? Bob"));
    EXPECT_EQ(inside(11), padded("  What colour is your bean? red"));
    EXPECT_EQ(inside(12), padded(""));
    EXPECT_EQ(inside(13), padded("             ☻ <- Bob            Harry the Mean Spleen -> §"));
    EXPECT_EQ(inside(15), padded("                 Randomly Generated Hitpoints/Superpowers"));
    EXPECT_EQ(inside(17),
              padded("  Bob has " + std::to_string(state.beanHitPoints) + " hit points."));
    EXPECT_EQ(inside(18),
              padded("  Harry has " + std::to_string(state.harryHitPoints) + " hit points."));
    EXPECT_EQ(inside(20), padded("  Bob has " + powers[state.beanPower] + "."));
    for (const int row : {14, 16, 19, 21}) {
        EXPECT_EQ(inside(row), padded("")) << "row " << row;
    }
    for (const int row : {1, 3, 7, 9, 22}) {
        EXPECT_EQ(glyphsAt(screen(), row, 1, 80), glyphsAt(titleScreen, row, 1, 80))
            << "the title screen stays around the creation texts, row " << row;
    }

    // Colours: the mark in the bean's colour, Harry's mark light magenta, the heading yellow,
    // and every other creation text bright white.
    EXPECT_EQ(screen().cell(13, 16).foreground, 4);
    EXPECT_EQ(screen().cell(13, 61).foreground, 13);
    // These columns lie between the two marks, which have colours of their own in columns 16 and
    // 61.
    for (int column = 17; column <= 60; ++column) {
        if (screen().cell(13, column).code != ' ') {
            EXPECT_EQ(screen().cell(13, column).foreground, 15) << "row 13 column " << column;
        }
    }
    for (int column = 20; column <= 59; ++column) {
        EXPECT_EQ(screen().cell(15, column).foreground, 14) << "row 15 column " << column;
    }
    for (const int row : {10, 11, 17, 18, 20}) {
        // Column 30 is the last one needed for the longest power: "Bob has SPACE-AGE GLASSES." has
        // 26 characters from column 5 on. In rows 10 and 11 the typed answers begin in column 31
        // and are not covered.
        for (int column = 5; column <= 30; ++column) {
            if (screen().cell(row, column).code != ' ') {
                EXPECT_EQ(screen().cell(row, column).foreground, 15)
                    << "row " << row << " column " << column;
            }
        }
    }
    EXPECT_EQ(backEnd.terminal.keysLeft(), 0u) << "creation ends on one key";
}

TEST_F(BeanCreationTest, LongNameIsCutToEightEverywhereItIsShown) {
    create("Rumpelstiltskin", "blue");
    EXPECT_EQ(context.state.beanName, "Rumpelst");
    EXPECT_EQ(inside(10), padded("  What is your bean's name? Rumpelstiltskin"))
        << "the echo shows what was typed";
    EXPECT_EQ(glyphsAt(screen(), 13, 16, 13), "☻ <- Rumpelst");
    // The shown name starts in column 21, so eight letters end in column 28 and a ninth would
    // stand here.
    EXPECT_EQ(screen().cell(13, 29).code, ' ');
    EXPECT_EQ(glyphsAt(screen(), 17, 5, 13), "Rumpelst has ");
    EXPECT_EQ(glyphsAt(screen(), 20, 5, 13), "Rumpelst has ");
}

TEST_F(BeanCreationTest, EmptyNameShowsNothingAfterTheArrow) {
    create("", "");
    EXPECT_EQ(context.state.beanName, "");
    EXPECT_EQ(glyphsAt(screen(), 13, 16, 6), "☻ <-  ");
    EXPECT_EQ(glyphsAt(screen(), 17, 5, 5), " has ");
    EXPECT_EQ(screen().cell(13, 16).foreground, 7) << "an empty colour word gives light grey";
}

class QuitNameTest : public BeanCreationTest, public ::testing::WithParamInterface<const char*> {};

// The prompt and the echoed word stay in row 10. A colour is queued as well, so a game that played
// on would show it in row 11, which must be empty.
TEST_P(QuitNameTest, EndsTheProgramWithNothingDrawnBeyondTheNamePrompt) {
    showTitle(context);
    backEnd.terminal.typeLine(GetParam());
    backEnd.terminal.typeLine("red");
    EXPECT_THROW(createBean(context), platform::ProgramEnd);
    EXPECT_EQ(inside(10), padded(std::string("  What is your bean's name? ") + GetParam()));
    for (int row = 11; row <= 21; ++row) {
        EXPECT_EQ(inside(row), padded("")) << "row " << row;
    }
    EXPECT_EQ(backEnd.console.generator().drawCount(), 0u) << "no roll is made";
}

INSTANTIATE_TEST_SUITE_P(Names, QuitNameTest,
                         ::testing::Values("QUIT", "quit", "Quit", "EXIT", "eXiT"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

struct PlayOnCase {
    const char* typed;
    const char* beanName;
};

class PlayOnNameTest : public BeanCreationTest, public ::testing::WithParamInterface<PlayOnCase> {};

// The whole name has to match a quit word, not just its beginning. The cases also show the stored
// form: EXITSIGNAL is cut to eight letters, and " quit it" loses its leading blank.
TEST_P(PlayOnNameTest, LongerNamesBeginningWithQuitOrExitPlayOn) {
    create(GetParam().typed, "green");
    EXPECT_EQ(context.state.beanName, GetParam().beanName);
    EXPECT_EQ(glyphsAt(screen(), 13, 21, 8), padded(GetParam().beanName, 8));
}

INSTANTIATE_TEST_SUITE_P(Names, PlayOnNameTest,
                         ::testing::Values(PlayOnCase{"QUITTER", "QUITTER"},
                                           PlayOnCase{"EXITSIGNAL", "EXITSIGN"},
                                           PlayOnCase{" quit it", "quit it"}),
                         [](const ::testing::TestParamInfo<PlayOnCase>& testInfo) {
                             return testsupport::caseName(testInfo.param.typed);
                         });

// The rolls depend only on the time of day and the generator, so every run below from the same
// moment rolls the same three values whatever the name.
GameState createAt(double timeOfDay, std::string_view name, std::uint64_t* draws = nullptr) {
    platform::testing::TestBackEnd backEnd(timeOfDay);
    Context context{backEnd.console, {}};
    backEnd.terminal.typeLine(name);
    backEnd.terminal.typeLine("cyan");
    backEnd.terminal.pressKey("x");
    createBean(context);
    // The count must be read here, while the local back end still exists; callers that don't need
    // it pass nothing.
    if (draws != nullptr) {
        *draws = backEnd.console.generator().drawCount();
    }
    return context.state;
}

TEST(ZorbRuleTest, NamesBeginningWithZorbAlwaysGetSugarlipsAfterTheThirdRoll) {
    // Find a moment whose third roll is not 0, so that the rule has something to override.
    double moment = kAfternoon;
    // For Bob the third roll becomes beanPower unchanged, so a value other than 0 here means a
    // roll other than 0.
    while (createAt(moment, "Bob").beanPower == 0) {
        moment += 1.0;
    }
    std::uint64_t plainDraws = 0;
    const GameState plain = createAt(moment, "Bob", &plainDraws);

    for (const char* name : {"zorbina", "Zorb", "ZORBZORB", "zOrBx"}) {
        std::uint64_t draws = 0;
        const GameState zorb = createAt(moment, name, &draws);
        EXPECT_EQ(zorb.beanPower, 0) << name;
        // The state's roll keeps the number as it was rolled. If Bob gets power 4, a Zorb name
        // from the same moment has beanPower 0 and roll 4.
        EXPECT_EQ(zorb.roll, plain.beanPower) << name << ": the third roll is still made";
        EXPECT_EQ(draws, plainDraws) << name;
        EXPECT_EQ(zorb.beanHitPoints, plain.beanHitPoints) << name;
    }
    // Too short a name, or the letters further in, must leave the rolled power alone; as that is
    // not 0 here, a wrong match would show.
    for (const char* name : {"ZOR", "Zor", "XZORB"}) {
        EXPECT_EQ(createAt(moment, name).beanPower, plain.beanPower) << name;
    }
}

TEST(BeanCreationRangeTest, HitPointsStayInRangeAtManyMoments) {
    // The step gives 87 moments from just after midnight to about 23:49, with changing minutes and
    // seconds. The added fraction keeps them off whole seconds.
    for (int second = 0; second < 86400; second += 997) {
        const GameState state = createAt(second + 0.37, "Bob");
        ASSERT_GE(state.beanHitPoints, 10) << second;
        ASSERT_LE(state.beanHitPoints, 19) << second;
        ASSERT_GE(state.harryHitPoints, 12) << second;
        ASSERT_LE(state.harryHitPoints, 21) << second;
        ASSERT_GE(state.beanPower, 0) << second;
        ASSERT_LE(state.beanPower, 9) << second;
    }
}

}  // namespace
}  // namespace game
