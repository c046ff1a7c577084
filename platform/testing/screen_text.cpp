/*
 * Renders parts of a ScreenModel as strings that can be compared or printed. The three row
 * renderers share one template, which walks the cells row by row while a lambda decides what each
 * cell becomes. The single-row readers stop at the last column however long a piece is asked for.
 * The prompt check works on raw code page bytes, where one byte is one column, and not on UTF-8.
 */
#include "platform/testing/screen_text.h"

#include "platform/screen/cp437.h"

namespace platform::testing {
namespace {

// Colour 9 gives '9', 10 gives 'a' and 31 gives 'v', so each cell stays one character wide and the
// columns line up.
char colourDigit(int colour) {
    return static_cast<char>(colour < 10 ? '0' + colour : 'a' + colour - 10);
}

template <typename CellText>
std::string rows(const ScreenModel& screen, int firstRow, int lastRow, CellText cellText) {
    std::string out;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            out += cellText(screen.cell(row, column));
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string glyphRows(const ScreenModel& screen, int firstRow, int lastRow) {
    return rows(screen, firstRow, lastRow,
                [](const Cell& cell) { return utf8Encode(unicodeForCp437(cell.code)); });
}

std::string foregroundRows(const ScreenModel& screen, int firstRow, int lastRow) {
    return rows(screen, firstRow, lastRow,
                [](const Cell& cell) { return std::string(1, colourDigit(cell.foreground)); });
}

std::string backgroundRows(const ScreenModel& screen, int firstRow, int lastRow) {
    return rows(screen, firstRow, lastRow,
                [](const Cell& cell) { return std::string(1, colourDigit(cell.background)); });
}

std::string textAt(const ScreenModel& screen, int row, int column, std::size_t length) {
    std::string text;
    // From column 78 a length of 10 yields three characters, for columns 78, 79 and 80.
    for (int c = column; c < column + static_cast<int>(length) && c <= ScreenModel::kColumns; ++c) {
        text.push_back(static_cast<char>(screen.cell(row, c).code));
    }
    return text;
}

std::string glyphsAt(const ScreenModel& screen, int row, int column, int length) {
    std::string out;
    for (int c = column; c < column + length && c <= ScreenModel::kColumns; ++c) {
        out += utf8Encode(unicodeForCp437(screen.cell(row, c).code));
    }
    return out;
}

std::string describe(const ScreenModel& screen) {
    return "glyphs:\n" + glyphRows(screen) + "foregrounds:\n" + foregroundRows(screen) +
           "backgrounds:\n" + backgroundRows(screen);
}

bool promptStandsAlone(const ScreenModel& screen, const std::string& prompt) {
    for (int row = 1; row <= ScreenModel::kTextAreaRows; ++row) {
        const std::string text = textAt(screen, row, 1, ScreenModel::kColumns);
        const std::size_t at = text.find(prompt);
        // The first row that holds the prompt decides the answer; rows below it are not looked at.
        if (at != std::string::npos) {
            const std::size_t after = at + prompt.size();
            // The size test comes first because a prompt that ends in the last column has no
            // blanks after it to compare.
            return after >= text.size() || text.compare(after, 2, "  ") == 0;
        }
    }
    return false;
}

}  // namespace platform::testing
