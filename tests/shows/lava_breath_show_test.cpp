/*
 * Checks the lava breath show as three runs of tones played one after another: 21 for the drip, 64
 * for the stream along row 13 and 80 for the flames over Harry. Two tests step through the screens
 * recorded with the tones, and index the stream from the end of the drip. The other two look at
 * the finished picture and at the whole list of tones. The flame pitches are random but
 * repeatable, so the last test draws the same numbers from a generator of its own and compares.
 */
#include <map>

#include "platform/base/rounding.h"
#include "platform/chance/random_generator.h"
#include "support/show_test.h"

namespace shows {
namespace {

// The drops by landing row: 5 on row 11, 11 on row 12 and 5 on row 13.
constexpr std::size_t kDripPasses = 21;
constexpr std::size_t kStreamPasses = 64;
constexpr std::size_t kFlamePasses = 80;

TEST(LavaBreathShowTest, DripLandsFiveTimesOnRowElevenElevenOnTwelveFiveOnThirteen) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::lavaBreath>);
    ASSERT_EQ(frames.size(), kDripPasses + kStreamPasses + kFlamePasses);
    std::map<int, int> landingsByRow;
    for (std::size_t pass = 0; pass < kDripPasses; ++pass) {
        const auto& frame = frames[pass];
        EXPECT_EQ(frame.tone.frequencyHz, 50 + static_cast<int>(pass));
        // Each drop's last glyph ends its line, so the cursor rests just below the drop's row.
        const int row = frame.screen.cursorRow() - 1;
        ++landingsByRow[row];
        EXPECT_EQ(glyphsAt(frame.screen, row, 12, 3), "▒▓▒") << describe(frame.screen);
    }
    // Comparing whole maps also catches a drop on any other row, since that row would add a key of
    // its own.
    EXPECT_EQ(landingsByRow, (std::map<int, int>{{11, 5}, {12, 11}, {13, 5}}));
}

TEST(LavaBreathShowTest, StreamFrontMovesOneColumnAPassAndStopsAtColumnSeventyEight) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::lavaBreath>);
    ASSERT_EQ(frames.size(), kDripPasses + kStreamPasses + kFlamePasses);
    for (std::size_t pass = 0; pass < kStreamPasses; ++pass) {
        const auto& frame = frames[kDripPasses + pass];
        // The front fills the two cells after this column: 14 and 15 on pass 0, 77 and 78 on pass
        // 63. The pitch is this column plus 50, so it climbs from 63 to 126 Hz.
        const int column = 13 + static_cast<int>(pass);
        EXPECT_EQ(frame.tone.frequencyHz, 63 + static_cast<int>(pass));
        EXPECT_EQ(glyphsAt(frame.screen, 13, column + 1, 2), "▒▓") << "pass " << pass;
        // The cell past the front still shows whatever the ground row held: no lava yet.
        EXPECT_NE(frame.screen.cell(13, column + 3).foreground, kLightRed) << "pass " << pass;
    }
}

TEST(LavaBreathShowTest, FinalPictureHoldsDripStreamAndFlamesOverHarry) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::lavaBreath>);
    const auto& screen = run.screen;
    SCOPED_TRACE(describe(screen));

    for (int row = 11; row <= 12; ++row) {
        EXPECT_EQ(glyphsAt(screen, row, 12, 3), "▒▓▒");
        EXPECT_EQ(screen.cell(row, 12).foreground, kLightRed);
        EXPECT_EQ(screen.cell(row, 13).foreground, kYellow);
        EXPECT_EQ(screen.cell(row, 14).foreground, kLightRed);
    }

    // Row 13: the bean's own first two cells, the drip, the trail, the front; 79 and 80 blank.
    EXPECT_EQ(glyphsAt(screen, 13, 10, 2), "▄█");
    EXPECT_EQ(screen.cell(13, 10).foreground, 2);
    EXPECT_EQ(glyphsAt(screen, 13, 12, 2), "▒▓");
    EXPECT_EQ(screen.cell(13, 12).foreground, kLightRed);
    EXPECT_EQ(screen.cell(13, 13).foreground, kYellow);
    // The front has passed over columns 14 to 76 and left one trail glyph in each: 76 - 14 + 1 =
    // 63.
    EXPECT_EQ(testsupport::countCells(screen, 13, 14, 76, 176, kLightRed), 63);
    EXPECT_EQ(glyphsAt(screen, 13, 77, 4), "▒▓  ");
    EXPECT_EQ(screen.cell(13, 77).foreground, kLightRed);
    EXPECT_EQ(screen.cell(13, 78).foreground, kLightRed);

    // Flames fill columns 58 to 68 of rows 7 to 12 and reach no further; yellow only on 9-11.
    for (int row = 7; row <= 12; ++row) {
        // Starting at column 20 keeps clear of the drip in columns 12 to 14, whose light red and
        // yellow cells would fail the checks below.
        for (int column = 20; column <= 80; ++column) {
            const int colour = screen.cell(row, column).foreground;
            const bool inFlames = column >= 58 && column <= 68;
            if (inFlames) {
                EXPECT_TRUE(colour == kLightRed || colour == kYellow) << row << "," << column;
            } else {
                EXPECT_NE(colour, kLightRed) << row << "," << column;
            }
            if (colour == kYellow) {
                EXPECT_TRUE(row >= 9 && row <= 11) << row << "," << column;
            }
        }
    }
    // Harry's fifth line shows at both ends, outside the flames.
    EXPECT_EQ(glyphsAt(screen, 11, 56, 2), "█▄");
    EXPECT_EQ(glyphsAt(screen, 11, 69, 2), "▄█");
    EXPECT_EQ(screen.cell(11, 56).foreground, 13);
    EXPECT_EQ(screen.cell(11, 70).foreground, 13);
}

TEST(LavaBreathShowTest, SoundsAndDrawsAsScripted) {
    const auto run = testsupport::runShow(playBeanSuperpower<Superpower::lavaBreath>);
    ASSERT_EQ(run.tones.size(), kDripPasses + kStreamPasses + kFlamePasses);
    for (std::size_t index = 0; index < run.tones.size(); ++index) {
        const bool flame = index >= kDripPasses + kStreamPasses;
        EXPECT_EQ(run.tones[index].durationSubTicks, flame ? 13 : 9) << index;
    }
    EXPECT_EQ(run.tones[kDripPasses + kStreamPasses - 1].frequencyHz, 126);

    // The pitch of a flame pass comes from the last of its 22 draws.
    platform::RandomGenerator generator;
    // The flame passes are expected to begin at draw 1001, so the first 1000 are dropped. Pass 0
    // then takes its pitch from draw 1022 and pass 79 from draw 2760. One draw more or fewer in
    // the show would shift the pitches that follow it.
    for (int draw = 1; draw <= 1000; ++draw) {
        generator.randomFraction();
    }
    for (std::size_t pass = 0; pass < kFlamePasses; ++pass) {
        for (int column = 1; column <= 21; ++column) {
            generator.randomFraction();
        }
        // This is the pass's 22nd draw, so it has to happen exactly once per pass. A fraction of
        // 0.25 gives 1250 Hz.
        const int expectedHz = platform::roundHalfEven(generator.randomFraction() * 1000 + 1000);
        EXPECT_EQ(run.tones[kDripPasses + kStreamPasses + pass].frequencyHz, expectedHz) << pass;
    }
}

}  // namespace
}  // namespace shows
