/*
 * Holds the expected shape of a figure as lines of glyphs placed from an anchor column, and checks
 * a screen model against such a shape. One check compares glyphs and colours at the exact place,
 * and the other counts coloured glyphs over the whole text area, which can reveal cells drawn
 * elsewhere.
 */
#include "support/figure_expectations.h"

#include <gtest/gtest.h>

#include "platform/screen/cp437.h"
#include "platform/testing/screen_text.h"

namespace testsupport {

const std::vector<FigureText>& spleenFigureTexts() {
    static const std::vector<FigureText> texts = {
        {7, 1, "▀█▀ ▀█▀"},           {8, 2, "█▄ ▄█"},  {9, 0, "▄█▀▀█▀▀█▄"},  {10, 1, "██▄█▄██"},
        {11, -3, "█▄▄▄▄▄███▄▄▄▄▄█"}, {12, 2, "█▓▒▓█"}, {13, 0, "▄███████▄"},
    };
    return texts;
}

void expectFigureAt(const platform::ScreenModel& screen, const std::vector<FigureText>& figure,
                    int anchorColumn, int foreground) {
    for (const FigureText& line : figure) {
        const int column = anchorColumn + line.columnOffset;
        // The code page 437 form has one code for each cell, whereas a block character takes three
        // bytes in UTF-8, so the width must come from the converted text.
        const int length = static_cast<int>(platform::cp437FromUtf8(line.glyphs).size());
        EXPECT_EQ(platform::testing::glyphsAt(screen, line.row, column, length), line.glyphs)
            << "row " << line.row << " from column " << column;
        // Blanks inside a line are checked as well, such as the gap in "▀█▀ ▀█▀", so they must
        // carry the foreground too.
        for (int cell = column; cell < column + length; ++cell) {
            EXPECT_EQ(screen.cell(line.row, cell).foreground, foreground)
                << "row " << line.row << ", column " << cell;
        }
    }
}

int countGlyphCells(const platform::ScreenModel& screen, int foreground) {
    int count = 0;
    for (int row = 1; row <= platform::ScreenModel::kTextAreaRows; ++row) {
        for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
            const platform::Cell& cell = screen.cell(row, column);
            // A blank can carry any foreground without showing it, so it is left out of the count.
            if (cell.code != ' ' && cell.foreground == foreground) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace testsupport
