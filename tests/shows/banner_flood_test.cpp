#include "shows/banner_flood.h"

#include <gtest/gtest.h>

#include "platform/testing/test_back_end.h"

namespace shows {
namespace {

TEST(BannerFloodTest, ThousandDrawsScrollsHeldAndScreenLeftClear) {
    platform::testing::TestBackEnd backEnd;
    backEnd.console.setColour(7, 0);
    floodBanner(backEnd.console, "MEAN  POWER! ");
    EXPECT_EQ(backEnd.console.generator().drawCount(), 1000u);
    // Six 13-character banners to a row: 167 rows, so 143 scrolls, each held on the display.
    EXPECT_EQ(backEnd.clock.now(), 143 * platform::Console::kScrollInterval);
    EXPECT_EQ(backEnd.terminal.presentCount(), 143);
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(backEnd.console.screen().cell(row, column).code, ' ');
        }
    }
    EXPECT_EQ(backEnd.console.screen().cursorRow(), 1);
    EXPECT_EQ(backEnd.console.screen().cursorColumn(), 1);
}

TEST(BannerFloodTest, BannersRunOnWithoutBreaksBeforeTheLastClear) {
    // Seen just before the closing clearScreen: the last presented screen is the last scroll.
    platform::testing::TestBackEnd backEnd;
    floodBanner(backEnd.console, "SUGARLIPS! ");
    const platform::ScreenModel& shown = backEnd.terminal.lastPresented();
    // Seven 11-character banners fill columns 1-77 of every full row.
    std::string row;
    for (int column = 1; column <= 80; ++column) {
        row.push_back(static_cast<char>(shown.cell(10, column).code));
    }
    std::string seven;
    for (int copy = 1; copy <= 7; ++copy) {
        seven += "SUGARLIPS! ";
    }
    EXPECT_EQ(row, seven + "   ");
    const int colour = shown.cell(10, 1).foreground;
    EXPECT_GE(colour, 5);
    EXPECT_LE(colour, 15);
}

}  // namespace
}  // namespace shows
