// Reading tmux's coloured captures: the end-to-end tests trust every colour they check to it.

#include <gtest/gtest.h>

#include "support/tmux_session.h"

namespace {

using testsupport::CapturedScreen;
using testsupport::kDefaultColour;
using testsupport::kTrueColour;

// Colours 30 to 37 and 40 to 47 select 0 to 7, and the bright 90s and 100s select 8 to 15: 31;44
// gives 1 on 4, and 91;104 gives 9 on 12.
TEST(CapturedScreen, GivesEachCellItsGlyphAndTheColoursInForceThere) {
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b[38;5;127m\x1b[48;5;16m█▀a\x1b[38;5;227mb\n"
        "c\x1b[0md\x1b[31;44me\x1b[91;104mf\x1b[39;49mg\n",
        3, 8);
    // The block characters take three bytes each in UTF-8 but one cell, so "a" is in column 3. The
    // fifth cell is past the end of the line and reads as a blank.
    EXPECT_EQ(screen.text(1, 1, 5), "█▀ab ");
    EXPECT_EQ(screen.cell(1, 1).foreground, 127);
    EXPECT_EQ(screen.cell(1, 3).background, 16);
    EXPECT_EQ(screen.cell(1, 4).foreground, 227);
    // The pen carries on from one line to the next, as tmux writes it.
    EXPECT_EQ(screen.cell(2, 1).foreground, 227);
    EXPECT_EQ(screen.cell(2, 1).background, 16);
    EXPECT_EQ(screen.cell(2, 2).foreground, kDefaultColour);
    EXPECT_EQ(screen.cell(2, 2).background, kDefaultColour);
    EXPECT_EQ(screen.cell(2, 3).foreground, 1);
    EXPECT_EQ(screen.cell(2, 3).background, 4);
    EXPECT_EQ(screen.cell(2, 4).foreground, 9);
    EXPECT_EQ(screen.cell(2, 4).background, 12);
    EXPECT_EQ(screen.cell(2, 5).foreground, kDefaultColour);
    // Cells the capture does not reach are blank.
    EXPECT_EQ(screen.rowText(3), std::string(8, ' '));
    EXPECT_EQ(screen.cell(3, 8).foreground, kDefaultColour);
}

// Extended colours come with semicolons or colons, and the colon form may leave an empty field
// before red, which must not be taken for a component. 255;85;0 becomes 0xFF5500 and 170 becomes
// 0xAA.
TEST(CapturedScreen, ReadsBlinkBoldAndEveryFormOfExtendedColour) {
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b[1;5;38:5:201ma\x1b[22;25mb\x1b[38;2;255;85;0mc\x1b[48:2::0:0:170md\x1b[mx", 1, 6);
    EXPECT_TRUE(screen.cell(1, 1).bold);
    EXPECT_TRUE(screen.cell(1, 1).blink);
    EXPECT_EQ(screen.cell(1, 1).foreground, 201);
    EXPECT_FALSE(screen.cell(1, 2).bold);
    EXPECT_FALSE(screen.cell(1, 2).blink);
    // Codes 22 and 25 end bold and blink only; the colour stays in force.
    EXPECT_EQ(screen.cell(1, 2).foreground, 201);
    EXPECT_EQ(screen.cell(1, 3).foreground, kTrueColour | 0xFF5500);
    EXPECT_EQ(screen.cell(1, 4).background, kTrueColour | 0x0000AA);
    // An escape with no number is a full reset, the same as 0.
    EXPECT_EQ(screen.cell(1, 5).foreground, kDefaultColour);
    EXPECT_EQ(screen.cell(1, 5).background, kDefaultColour);
    EXPECT_TRUE(screen.contains("bcdx"));
}

TEST(CapturedScreen, IgnoresOtherEscapesAndKeepsLongLinesInsideTheScreen) {
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b(B\x0f\x1b[2Jab\x1b[?25l\x1b]8;;http://x\x1b\\cd\x1b]2;t\aefgh\nij\nkl\n", 2, 4);
    // Eight letters meet four columns: "efgh" is dropped, not wrapped, so "ij" still lands on row
    // 2.
    EXPECT_EQ(screen.rowText(1), "abcd");
    EXPECT_EQ(screen.rowText(2), "ij  ");
    // The third line, "kl", lies below a screen of two rows and must not add one.
    EXPECT_THROW(screen.cell(3, 1), std::out_of_range);
}

}  // namespace
