#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t foreground = 7;  // 0-15, or 16-31 for the same colour blinking
    std::uint8_t background = 0;  // 0-15; only the low three bits are shown

    bool operator==(const Cell&) const = default;
};

// The 80 by 25 colour text screen as the game sees it, with its cursor and colours and the
// exact rules for writing and scrolling. Everything the player sees is copied from here.
class ScreenModel {
  public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;
    static constexpr int kTextAreaRows = 24;  // rows 1-24 scroll; row 25 is outside

    ScreenModel();

    // Blanks rows 1-24 in the current background; cursor to row 1, column 1.
    void clear();
    // Rows 1-24, columns 1-80; anything else is an "Illegal function call".
    void moveCursor(int row, int column);
    void setForeground(int foreground);
    void setColours(int foreground, int background);
    // Writes a code page 437 text at the cursor, fitting it onto the row as a whole first.
    void writeText(std::string_view text);
    void newLine();
    // Moves rows 1-24 up, blanking the rows brought in, without telling the scroll observer:
    // for a display keeping its own copy of what it shows.
    void shiftTextAreaUp(int rows);
    // Writes a whole row (1-25) with the text and blanks after it, cut at column 80, in these
    // colours, outside the rules of writing: the cursor stays and nothing scrolls. The game
    // never does this; it is for a line about the game, such as one on row 25 below it.
    void writeWholeRow(int row, std::string_view text, int foreground, int background);
    // Steps the cursor one cell back on its row and blanks that cell (line editing).
    void eraseBackward();

    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // Whether the display shows the cursor: only while a typed line is being read, so the
    // player sees where the next character goes.
    void setCaretShown(bool shown) { caretShown_ = shown; }
    bool caretShown() const { return caretShown_; }

    // Called after each scroll of the text area, so the display can show it (see Console).
    void setScrollObserver(std::function<void()> observer) { onScroll_.call = std::move(observer); }

    bool operator==(const ScreenModel& other) const { return cells_ == other.cells_; }

  private:
    void scrollUp();
    Cell inCurrentColours(char code) const;

    // The observer belongs to the screen it was set on: a copy, such as a display's record of
    // what it shows, starts without one, so writing to the copy never acts for the original.
    struct ScrollObserver {
        ScrollObserver() = default;
        ScrollObserver(const ScrollObserver&) {}
        ScrollObserver& operator=(const ScrollObserver&) { return *this; }
        std::function<void()> call;
    };

    std::array<std::array<Cell, kColumns>, kRows> cells_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;  // 81 means past the right edge
    int foreground_ = 7;
    int background_ = 0;
    bool caretShown_ = false;
    ScrollObserver onScroll_;
};

}  // namespace platform
