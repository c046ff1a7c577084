/*
 * Keeps the grid of cells and applies the rules for writing, wrapping and scrolling. Text goes in
 * at the cursor in the current colours, and a new line on row 24 scrolls rows 1-24 and then calls
 * the observer. Only writeWholeRow reaches row 25, and it ignores the cursor and current colours.
 */
#include "platform/screen/screen_model.h"

#include "platform/base/program_end.h"

namespace platform {

ScreenModel::ScreenModel() {
    clear();
}

void ScreenModel::clear() {
    for (int row = 0; row < kTextAreaRows; ++row) {
        cells_[row].fill(inCurrentColours(' '));
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void ScreenModel::moveCursor(int row, int column) {
    if (row < 1 || row > kTextAreaRows || column < 1 || column > kColumns) {
        throw IllegalFunctionCall();
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void ScreenModel::setForeground(int foreground) {
    setColours(foreground, background_);
}

void ScreenModel::setColours(int foreground, int background) {
    // Both values are checked before either is stored, so a refused call changes nothing.
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
        throw IllegalFunctionCall();
    }
    foreground_ = foreground;
    background_ = background;
}

void ScreenModel::writeText(std::string_view text) {
    const int roomLeft = kColumns + 1 - cursorColumn_;
    // At column 75 there is room for 6, so 7 characters start on the next row. At column 1 a new
    // row would gain nothing, and longer text wraps below.
    if (static_cast<int>(text.size()) > roomLeft && cursorColumn_ != 1) {
        newLine();
    }
    for (const char byte : text) {
        // The wrap waits for another byte: text ending in column 80 leaves the cursor at 81, and
        // row 24 does not scroll yet.
        if (cursorColumn_ > kColumns) {
            newLine();
        }
        cells_[cursorRow_ - 1][cursorColumn_ - 1] = inCurrentColours(byte);
        ++cursorColumn_;
    }
}

void ScreenModel::newLine() {
    cursorColumn_ = 1;
    if (cursorRow_ < kTextAreaRows) {
        ++cursorRow_;
    } else {
        scrollUp();
    }
}

void ScreenModel::eraseBackward() {
    if (cursorColumn_ <= 1) {
        return;
    }
    --cursorColumn_;
    cells_[cursorRow_ - 1][cursorColumn_ - 1] = inCurrentColours(' ');
}

void ScreenModel::shiftTextAreaUp(int rows) {
    // Goes from the top down, so a row is copied before it is overwritten; `rows` must not be
    // negative.
    for (int row = 0; row < kTextAreaRows; ++row) {
        if (row + rows < kTextAreaRows) {
            cells_[row] = cells_[row + rows];
        } else {
            cells_[row].fill(inCurrentColours(' '));
        }
    }
}

void ScreenModel::writeWholeRow(int row, std::string_view text, int foreground, int background) {
    if (row < 1 || row > kRows) {
        throw IllegalFunctionCall();
    }
    for (int column = 0; column < kColumns; ++column) {
        const char code = column < static_cast<int>(text.size()) ? text[column] : ' ';
        cells_[row - 1][column] =
            Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(foreground & 31),
                 static_cast<std::uint8_t>(background & 15)};
    }
}

Cell ScreenModel::inCurrentColours(char code) const {
    return Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(foreground_),
                static_cast<std::uint8_t>(background_)};
}

void ScreenModel::scrollUp() {
    shiftTextAreaUp(1);
    // Called after the shift, but before writeText stores the byte that caused it.
    if (onScroll_.call) {
        onScroll_.call();
    }
}

}  // namespace platform
