/*
 * Checks the sugarlips show, in which 45 hearts appear one by one along row 10, from the bean's
 * lips at column 15 to column 59 beside Harry. The first two tests examine the finished screen,
 * first the row of hearts and then Harry cell by cell. The last one steps through the screens
 * recorded with the tones, one heart to a tone. The lips are checked the same way both during the
 * flight and at the end.
 */
#include <string>

#include "game/figures.h"
#include "platform/screen/cp437.h"
#include "support/show_test.h"

namespace shows {
namespace {

using namespace platform::literals;

constexpr std::uint8_t kHeart = 3;

// The lips' six cells, light red over the bean's second and third lines.
void expectLightRedLips(const platform::ScreenModel& screen, const std::string& when) {
    EXPECT_EQ(glyphsAt(screen, 10, 12, 3), "▀▀▀") << when;
    EXPECT_EQ(glyphsAt(screen, 11, 12, 3), "███") << when;
    for (int column = 12; column <= 14; ++column) {
        EXPECT_EQ(screen.cell(10, column).foreground, kLightRed) << when << ", column " << column;
        EXPECT_EQ(screen.cell(11, column).foreground, kLightRed) << when << ", column " << column;
    }
}

TEST(SugarlipsShowTest, FinalPictureHasFortyThreeHeartsBetweenTheLipsAndHarry) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::sugarlips>);
    const platform::ScreenModel& screen = run.screen;

    // The hearts at columns 15 and 16 are covered at once by the bean's redrawn second line.
    EXPECT_EQ(testsupport::countCells(screen, 10, 17, 59, kHeart, kLightRed), 43)
        << describe(screen);
    // Columns 10 to 16: the lips' upper half sits in 12 to 14, and the bean's own cells in 15 and
    // 16 must be green again.
    EXPECT_EQ(glyphsAt(screen, 10, 10, 7), "██▀▀▀██") << describe(screen);
    EXPECT_EQ(screen.cell(10, 15).foreground, kBeanGreen);
    EXPECT_EQ(screen.cell(10, 16).foreground, kBeanGreen);
    // Searching the whole row shows that no heart lies outside columns 17 to 59.
    EXPECT_EQ(testsupport::countCells(screen, 10, 1, 80, kHeart), 43);
    expectLightRedLips(screen, "final picture");
}

TEST(SugarlipsShowTest, HarryKeepsHisColourButForTwoBlushingCells) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::sugarlips>);
    const platform::ScreenModel& screen = run.screen;

    for (const game::FigureLine& line : game::spleenFigureLines()) {
        for (int offset = 0; offset < static_cast<int>(line.text.size()); ++offset) {
            const int column = line.column + offset;
            const bool blush = line.row == 9 && (column == 62 || column == 64);
            const platform::Cell& cell = screen.cell(line.row, column);
            // The cast matters for glyphs above 127: where char is signed, such a glyph reads as
            // negative, and -36 has to become 220 to equal the cell's code.
            const auto code = static_cast<std::uint8_t>(blush ? 220 : line.text[offset]);
            EXPECT_EQ(cell.code, code) << "row " << line.row << ", column " << column;
            EXPECT_EQ(cell.foreground, blush ? kLightRed : kHarryColour)
                << "row " << line.row << ", column " << column;
        }
    }
}

TEST(SugarlipsShowTest, EachHeartSoundsAsItLandsWithTheLipsStillLightRed) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::sugarlips>);
    ASSERT_GE(frames.size(), 45u);
    for (int pass = 0; pass < 45; ++pass) {
        const testsupport::ToneFrame& frame = frames[pass];
        const int column = 15 + pass;
        const std::string when = "heart " + std::to_string(pass + 1);
        // Runs from 1460 Hz at column 15 to 5860 Hz at column 59.
        EXPECT_EQ(frame.tone.frequencyHz, column * 100 - 40) << when;
        // The newest heart is the rightmost one: nothing further right has been drawn yet.
        EXPECT_EQ(frame.screen.cell(10, column).code, kHeart) << when;
        EXPECT_EQ(frame.screen.cell(10, column).foreground, kLightRed) << when;
        // On the last pass the range would start at column 60, past its end, so nothing is left to
        // search.
        EXPECT_EQ(testsupport::countCells(frame.screen, 10, column + 1, 59, kHeart), 0) << when;
        expectLightRedLips(frame.screen, when);
    }
}

}  // namespace
}  // namespace shows
