#include "platform/sound/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/program_end.h"
#include "platform/testing/test_back_end.h"
#include "support/case_names.h"

namespace platform {
namespace {

using testing::LoggedTone;

struct MusicCase {
    const char* name;
    const char* text;
    std::vector<MusicEvent> expected;  // from the start state: octave 4, l4, tempo 120, normal
};

void PrintTo(const MusicCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MusicParseTest : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicParseTest, PlaysTheExpectedPitchesAndLengths) {
    MusicState state;
    EXPECT_EQ(parseMusic(GetParam().text, state), GetParam().expected) << GetParam().text;
}

// At tempo 120 a whole note is 800 sub-ticks; a note of length L sounds (L x 7) >> 3 and is
// silent L >> 3.
INSTANTIATE_TEST_SUITE_P(
    Strings, MusicParseTest,
    ::testing::Values(
        // An eighth of 100 plus 50 for the dot, 150: 131 sounding, 18 silent.
        MusicCase{"DottedEighth", "MF o4 t120 l8 c.", {{1047, 131}, {0, 18}}},
        MusicCase{"PauseOfASixth", "p6", {{0, 133}}},
        MusicCase{"OctaveOneC", "o1 c", {{131, 175}, {0, 25}}},
        MusicCase{"OctaveTwoCAndA", "o2 c a", {{262, 175}, {0, 25}, {440, 175}, {0, 25}}},
        MusicCase{"OctaveFourCAndA", "o4 c a", {{1047, 175}, {0, 25}, {1760, 175}, {0, 25}}},
        MusicCase{"OctaveSixIsTheTable", "o6 c b", {{4186, 175}, {0, 25}, {7902, 175}, {0, 25}}},
        MusicCase{"OctaveZero", "o0 c", {{65, 175}, {0, 25}}},
        // C# in octave 4: 4435 >> 2 is 1108, and the last bit shifted out is 1.
        MusicCase{"SharpPlusAndFlatNameOneNote",
                  "c# c+ d-",
                  {{1109, 175}, {0, 25}, {1109, 175}, {0, 25}, {1109, 175}, {0, 25}}},
        MusicCase{"FlatOfA", "o2 a-", {{415, 175}, {0, 25}}},
        // 200 + 100 + 50: each dot adds half of the addition before it.
        MusicCase{"TwoDots", "c..", {{1047, 306}, {0, 43}}},
        MusicCase{"LengthForOneNoteOnly", "c8 c", {{1047, 87}, {0, 12}, {1047, 175}, {0, 25}}},
        MusicCase{"DottedPause", "p4.", {{0, 300}}},
        MusicCase{"UpperCaseAndBlanksAlike", "O 2 L 8 C", {{262, 87}, {0, 12}}},
        // The title's sixteenths at tempo 200: 30 sub-ticks, 26 sounding and 3 silent.
        MusicCase{"SixteenthAtTwoHundred", "t200 l16 c", {{1047, 26}, {0, 3}}},
        // At the quickest tempo a sixty-fourth is 5 sub-ticks, too short for a silent part.
        MusicCase{"ShortestNote", "t255 l64 c", {{1047, 4}}},
        MusicCase{"LongestNote", "t32 l1 c", {{1047, 2625}, {0, 375}}},
        MusicCase{"EmptyString", "", {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MusicStateTest, SettingsCarryFromOneTuneToTheNext) {
    MusicState state;
    EXPECT_TRUE(parseMusic("o2 l8 t60 mb", state).empty());
    // A quarter at tempo 60 is 400 sub-ticks; an eighth 200.
    EXPECT_EQ(parseMusic("c", state), (std::vector<MusicEvent>{{262, 175}, {0, 25}}));
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.defaultLength, 8);
    EXPECT_EQ(state.tempo, 60);
    EXPECT_FALSE(state.foreground);
}

class BadMusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadMusicTest, IsAnIllegalFunctionCall) {
    MusicState state;
    EXPECT_THROW(parseMusic(GetParam(), state), IllegalFunctionCall) << '"' << GetParam() << '"';
}

INSTANTIATE_TEST_SUITE_P(Strings, BadMusicTest,
                         ::testing::Values("x", "c,d", "o7", "o", "o-1", "l0", "l65", "l", "t31",
                                           "t256", "t", "c0", "c65", "p0", "p65", "p", "m", "mx",
                                           "o99999", "h"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return testsupport::caseName(testInfo.param);
                         });

TEST(PlayTuneTest, ForegroundTuneReturnsWhenItsLastNoteEnds) {
    testing::TestBackEnd backEnd;
    backEnd.console.playTune("MF o4 t120 l8 c.");
    EXPECT_EQ(backEnd.clock.now(), 149 * kNanosecondsPerSubTick);
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{1047, 0, 131}, {0, 131, 18}}));
}

TEST(PlayTuneTest, TunesKeepOctaveLengthTempoAndModeAcrossCalls) {
    testing::TestBackEnd backEnd;
    Console& console = backEnd.console;
    console.playTune("MB o2 l8 t60");
    console.playTune("c");
    EXPECT_EQ(backEnd.clock.now(), 0) << "background mode carries over: no wait";
    EXPECT_EQ(backEnd.toneLog.tones(), (std::vector<LoggedTone>{{262, 0, 175}, {0, 175, 25}}));
    // A tone waits for the whole tune that is still playing.
    console.tone(1000, 1);
    EXPECT_EQ(backEnd.clock.now(), 200 * kNanosecondsPerSubTick);
    console.playTune("MF d");
    EXPECT_EQ(backEnd.toneLog.tones().back(), (LoggedTone{0, 222 + 175, 25}));
    EXPECT_EQ(backEnd.clock.now(), (222 + 200) * kNanosecondsPerSubTick);
}

TEST(PlayTuneTest, IllegalStringEndsThePlay) {
    testing::TestBackEnd backEnd;
    EXPECT_THROW(backEnd.console.playTune("o4 c q"), IllegalFunctionCall);
    EXPECT_TRUE(backEnd.toneLog.tones().empty()) << "nothing of a bad string is played";
}

}  // namespace
}  // namespace platform
