// The README's pictures are the game's own screens: drawing them again must give the files in
// docs/ byte for byte, so a change to a screen shows up here until the pictures are redrawn.

#include "tools/pictures/readme_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/screen/screen_model.h"
#include "tools/pictures/svg_picture.h"

namespace pictures {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first line where two texts part, for a message that shows what changed.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream expectedLines(expected);
    std::istringstream actualLines(actual);
    std::string expectedLine;
    std::string actualLine;
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
        const bool moreActual = static_cast<bool>(std::getline(actualLines, actualLine));
        if (!moreExpected && !moreActual) {
            return "";
        }
        if (expectedLine != actualLine || moreExpected != moreActual) {
            return "line " + std::to_string(line) + ": the file has\n  " + expectedLine +
                   "\nthe game draws\n  " + actualLine;
        }
    }
}

TEST(ReadmePicturesTest, EachPictureInDocsIsTheGamesScreenAsItIsNow) {
    for (const Picture& picture : readmePictures()) {
        const std::string path = std::string(KAZOOTRON_PICTURES_DIRECTORY) + "/" + picture.fileName;
        const std::string drawn = svgPicture(picture.screen);
        const std::string kept = fileText(path);
        EXPECT_TRUE(kept == drawn) << path
                                   << " no longer shows the game; draw the pictures again with "
                                      "build/kazootron_pictures docs\n"
                                   << firstDifference(kept, drawn);
    }
}

TEST(ReadmePicturesTest, ShowsAreTheirScenesNotBlankScreens) {
    for (const Picture& picture : readmePictures()) {
        int lit = 0;
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
            for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
                lit += picture.screen.cell(row, column).code != ' ';
            }
        }
        EXPECT_GT(lit, 100) << picture.fileName << " is nearly blank";
    }
}

// One cell of each kind, in a known colour, at a known place.
class SvgPictureTest : public ::testing::Test {
  protected:
    std::string drawn(int row, int column, int foreground, int background, unsigned char code) {
        screen.moveCursor(row, column);
        screen.setColours(foreground, background);
        screen.writeText(std::string(1, static_cast<char>(code)));
        return svgPicture(screen);
    }
    platform::ScreenModel screen;
};

TEST_F(SvgPictureTest, FullBlockIsARectangleInItsTextModeColour) {
    // Row 3, column 2 starts at x 8, y 32; brown is the text mode's own, not dark yellow.
    const std::string svg = drawn(3, 2, 6, 0, 219);
    EXPECT_NE(svg.find("<rect x=\"8\" y=\"32\" width=\"8\" height=\"16\" fill=\"#AA5500\"/>"),
              std::string::npos)
        << svg;
}

TEST_F(SvgPictureTest, UpperHalfBlockCoversTheTopHalfOverItsBackground) {
    const std::string svg = drawn(1, 1, 14, 1, 223);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"8\" height=\"16\" fill=\"#0000AA\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#FFFF55\"/>"),
              std::string::npos)
        << svg;
}

TEST_F(SvgPictureTest, BlinkingTextIsShownSteadyAndEscapedForXml) {
    const std::string svg = drawn(2, 1, 16 + 12, 0, '<');
    EXPECT_NE(svg.find("<text x=\"4\" y=\"28\" fill=\"#FF5555\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">&lt;</text>"), std::string::npos) << svg;
}

TEST_F(SvgPictureTest, ShadeIsAPatternOfItsColour) {
    const std::string svg = drawn(1, 1, 2, 0, 177);
    EXPECT_NE(svg.find("<pattern id=\"shade177-2\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill=\"url(#shade177-2)\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace pictures
