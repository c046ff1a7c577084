/*
 * Checks how a terminal's reported colour count becomes a colour depth, and how a pair of colour
 * numbers then becomes a pen at that depth. The depth from the first step is the last argument of
 * the second. Depths with colour must keep the chosen foregrounds apart, while monochrome is
 * checked through boldness and blanking instead.
 */
#include "platform/screen/palette.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ColourDepth, FollowsTheNumberOfColoursTheTerminalReports) {
    // The flag wins over the count: with false, even 256 colours give monochrome.
    EXPECT_EQ(colourDepthFor(false, 256), ColourDepth::monochrome);
    EXPECT_EQ(colourDepthFor(true, 0), ColourDepth::monochrome);
    EXPECT_EQ(colourDepthFor(true, 8), ColourDepth::ansi8);
    EXPECT_EQ(colourDepthFor(true, 15), ColourDepth::ansi8);
    EXPECT_EQ(colourDepthFor(true, 16), ColourDepth::ansi16);
    EXPECT_EQ(colourDepthFor(true, 88), ColourDepth::ansi16) << "rxvt-unicode";
    EXPECT_EQ(colourDepthFor(true, 256), ColourDepth::xterm256);
    // 16777215 is one short of the direct limit, so it still gets the 256-colour depth.
    EXPECT_EQ(colourDepthFor(true, (1 << 24) - 1), ColourDepth::xterm256);
    EXPECT_EQ(colourDepthFor(true, 1 << 24), ColourDepth::direct);
}

// The colours the game's screens rely on most: the title's yellow, brown (not dark yellow) and
// the two greys, each kept apart from the others in every depth.
TEST(TerminalPen, KeepsTheGamesColoursApartAtEveryDepth) {
    for (const ColourDepth depth :
         {ColourDepth::ansi8, ColourDepth::ansi16, ColourDepth::xterm256, ColourDepth::direct}) {
        const int colours[] = {6, 7, 8, 14, 15};
        for (const int a : colours) {
            for (const int b : colours) {
                const TerminalPen penA = terminalPenFor(a, 0, depth);
                const TerminalPen penB = terminalPenFor(b, 0, depth);
                // Two colours may share a foreground as long as bold differs, so both fields are
                // compared. The loops also pair each colour with itself, which must give equal
                // pens.
                const bool same = penA.foreground == penB.foreground && penA.bold == penB.bold;
                EXPECT_EQ(same, a == b)
                    << "colours " << a << " and " << b << " at depth " << static_cast<int>(depth);
            }
        }
    }
}

TEST(TerminalPen, WithoutColoursBrightIsBoldAndAGlyphInItsBackgroundIsBlank) {
    EXPECT_TRUE(terminalPenFor(14, 0, ColourDepth::monochrome).bold);
    EXPECT_FALSE(terminalPenFor(6, 0, ColourDepth::monochrome).bold);
    EXPECT_TRUE(terminalPenFor(0, 0, ColourDepth::monochrome).blank);
    EXPECT_TRUE(terminalPenFor(1, 1, ColourDepth::monochrome).blank);
    EXPECT_FALSE(terminalPenFor(8, 0, ColourDepth::monochrome).blank) << "dark grey on black";
    EXPECT_FALSE(terminalPenFor(0, 0, ColourDepth::ansi8).blank) << "black on black as it is";
}

}  // namespace
}  // namespace platform
