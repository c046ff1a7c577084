#pragma once

#include <string>
#include <vector>

#include "platform/screen/screen_model.h"

namespace testsupport {

// One line of a figure as a test expects to see it, placed from the figure's anchor column.
struct FigureText {
    int row;
    int columnOffset;
    std::string glyphs;  // UTF-8
};

// The spleen figure, anchored at the column of its third and seventh lines.
const std::vector<FigureText>& spleenFigureTexts();
// Its cells that are not blanks.
inline constexpr int kSpleenGlyphCells = 55;

// Expects every line of the figure at its place, every cell of it in this foreground.
void expectFigureAt(const platform::ScreenModel& screen, const std::vector<FigureText>& figure,
                    int anchorColumn, int foreground);

// The cells of rows 1 to 24 that show a glyph other than a blank in this foreground.
int countGlyphCells(const platform::ScreenModel& screen, int foreground);

}  // namespace testsupport
