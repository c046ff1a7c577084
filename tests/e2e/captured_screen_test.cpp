// Reading tmux's coloured captures: the end-to-end tests trust every colour they check to it.

#include <gtest/gtest.h>

#include "support/tmux_session.h"

namespace {

using testsupport::CapturedScreen;
using testsupport::kDefaultColour;
using testsupport::kTrueColour;

TEST(CapturedScreen, GivesEachCellItsGlyphAndTheColoursInForceThere) {
    // The numbers after the text are rows and columns. Each block glyph is three bytes of UTF-8
    // but fills one cell, so 'a' stands in column 3 and 'b' in column 4.
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b[38;5;127m\x1b[48;5;16m█▀a\x1b[38;5;227mb\n"
        "c\x1b[0md\x1b[31;44me\x1b[91;104mf\x1b[39;49mg\n",
        3, 8);
    EXPECT_EQ(screen.text(1, 1, 5), "█▀ab ");
    EXPECT_EQ(screen.cell(1, 1).foreground, 127);
    EXPECT_EQ(screen.cell(1, 3).background, 16);
    EXPECT_EQ(screen.cell(1, 4).foreground, 227);
    // The pen carries on from one line to the next, as tmux writes it.
    EXPECT_EQ(screen.cell(2, 1).foreground, 227);
    EXPECT_EQ(screen.cell(2, 1).background, 16);
    // Code 0 resets both colours at once, ending the 227 on 16 that 'c' still had.
    EXPECT_EQ(screen.cell(2, 2).foreground, kDefaultColour);
    EXPECT_EQ(screen.cell(2, 2).background, kDefaultColour);
    EXPECT_EQ(screen.cell(2, 3).foreground, 1);
    EXPECT_EQ(screen.cell(2, 3).background, 4);
    // The bright codes give the upper eight colours: 91 - 90 + 8 = 9 and 104 - 100 + 8 = 12.
    EXPECT_EQ(screen.cell(2, 4).foreground, 9);
    EXPECT_EQ(screen.cell(2, 4).background, 12);
    EXPECT_EQ(screen.cell(2, 5).foreground, kDefaultColour);
    // Cells the capture does not reach are blank.
    EXPECT_EQ(screen.rowText(3), std::string(8, ' '));
    EXPECT_EQ(screen.cell(3, 8).foreground, kDefaultColour);
}

TEST(CapturedScreen, ReadsBlinkBoldAndEveryFormOfExtendedColour) {
    // Extended colours come with semicolons or with colons. In "48:2::0:0:170" the empty field is
    // the place of the colour space and must not be read as red. The last escape has no number at
    // all, which means a reset, as 0 does.
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b[1;5;38:5:201ma\x1b[22;25mb\x1b[38;2;255;85;0mc\x1b[48:2::0:0:170md\x1b[mx", 1, 6);
    EXPECT_TRUE(screen.cell(1, 1).bold);
    EXPECT_TRUE(screen.cell(1, 1).blink);
    EXPECT_EQ(screen.cell(1, 1).foreground, 201);
    EXPECT_FALSE(screen.cell(1, 2).bold);
    EXPECT_FALSE(screen.cell(1, 2).blink);
    // Codes 22 and 25 end bold and blink but leave the colour alone.
    EXPECT_EQ(screen.cell(1, 2).foreground, 201);
    // 255, 85, 0 is 0xFF5500. The added flag keeps such values apart from palette numbers: without
    // it 0x0000AA would read as palette colour 170.
    EXPECT_EQ(screen.cell(1, 3).foreground, kTrueColour | 0xFF5500);
    EXPECT_EQ(screen.cell(1, 4).background, kTrueColour | 0x0000AA);
    EXPECT_EQ(screen.cell(1, 5).foreground, kDefaultColour);
    EXPECT_EQ(screen.cell(1, 5).background, kDefaultColour);
    EXPECT_TRUE(screen.contains("bcdx"));
}

TEST(CapturedScreen, IgnoresOtherEscapesAndKeepsLongLinesInsideTheScreen) {
    // The character set switch, the shift byte, the cursor code, the link and the title leave no
    // text behind; the link ends with escape and backslash, the title with a bell. Of "abcdefgh"
    // four cells fit, and "kl" falls below the second row.
    const CapturedScreen screen = CapturedScreen::parse(
        "\x1b(B\x0f\x1b[2Jab\x1b[?25l\x1b]8;;http://x\x1b\\cd\x1b]2;t\aefgh\nij\nkl\n", 2, 4);
    EXPECT_EQ(screen.rowText(1), "abcd");
    EXPECT_EQ(screen.rowText(2), "ij  ");
    EXPECT_THROW(screen.cell(3, 1), std::out_of_range);
}

// Two screens of the same characters that differ in colour, bold or blink: the message names
// every cell that differs and how, since their text alone looks the same.
TEST(CapturedScreen, NamesEachCellThatDiffersInGlyphColourBoldOrBlink) {
    const CapturedScreen expected =
        CapturedScreen::parse("\x1b[31mab\x1b[0mc\x1b[1md\x1b[0m\x1b[5me\x1b[0mf", 1, 6);
    const CapturedScreen shown =
        CapturedScreen::parse("\x1b[32mab\x1b[0mcd\x1b[38;2;0;0;170me\x1b[0mg", 1, 6);
    // Each line gives the background after "on" and the foreground after "in". Column 3 is alike
    // on both screens, so it gets no line.
    EXPECT_EQ(testsupport::screenDifferences(expected, shown),
              "row 1, column 1: expected 'a' on default in 1, shown 'a' on default in 2\n"
              "row 1, column 2: expected 'b' on default in 1, shown 'b' on default in 2\n"
              "row 1, column 4: expected 'd' on default in default, bold, shown 'd' on default "
              "in default\n"
              "row 1, column 5: expected 'e' on default in default, blinking, shown 'e' on "
              "default in #0000AA\n"
              "row 1, column 6: expected 'f' on default in default, shown 'g' on default in "
              "default\n");
    EXPECT_EQ(testsupport::screenDifferences(expected, expected), "");
    // Sizes are written columns by rows, the reverse of the constructor's order. When they differ,
    // that one line takes the place of a list of cells.
    EXPECT_EQ(testsupport::screenDifferences(expected, CapturedScreen(2, 6)),
              "the screens differ in size: 6x1 expected, 6x2 shown\n");

    std::string many;
    for (int i = 0; i < 30; ++i) {
        many += "x";
    }
    // A blank row against 30 letters differs in every cell: the first 20 are named and the other
    // 10 only counted, which keeps a failure message short.
    const std::string named =
        testsupport::screenDifferences(CapturedScreen(1, 30), CapturedScreen::parse(many, 1, 30));
    EXPECT_NE(named.find("row 1, column 20: "), std::string::npos) << named;
    EXPECT_EQ(named.find("row 1, column 21: "), std::string::npos) << named;
    EXPECT_NE(named.find("and 10 cells more (30 in all)"), std::string::npos) << named;
}

}  // namespace
