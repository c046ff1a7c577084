// NcursesTerminal's drawing: the cells that changed since the last presentation, the caret, and
// the scrolls of the text area that the terminal makes itself.

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/terminal_output.h"
#include "platform/screen/palette.h"
#include "platform/screen/scroll_detection.h"

namespace platform {

namespace {

// A cell as ncurses draws it, in `pen`, the pen terminalPenFor gives it.
cchar_t characterFor(const Cell& cell, const TerminalPen& pen, ColourDepth depth, int glyph) {
    attr_t attributes = A_NORMAL;
    if (cell.foreground >= 16) {
        attributes |= A_BLINK;
    }
    if (pen.bold) {
        attributes |= A_BOLD;
    }
    // Pairs are made as the screen needs them, within the number the terminal has; the game
    // uses far fewer combinations than even an 8-colour terminal's 64 pairs.
    int pair = 0;
    if (depth != ColourDepth::monochrome) {
        pair = std::max(alloc_pair(pen.foreground, pen.background), 0);
    }
    const wchar_t text[2] = {static_cast<wchar_t>(pen.blank ? ' ' : glyph), L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, 0, &pair);
    return character;
}

TerminalPen penFor(const Cell& cell, ColourDepth depth) {
    return terminalPenFor(cell.foreground & 15, cell.background & 7, depth);
}

}  // namespace

void NcursesTerminal::drawCell(int row, int column, const Cell& cell) {
    const cchar_t character =
        characterFor(cell, penFor(cell, colourDepth_), colourDepth_, glyphs_[cell.code]);
    mvadd_wch(row - 1, column - 1, &character);
}

void NcursesTerminal::drawChanges(bool everything) {
    if (!wanted_) {
        return;
    }
    const ScreenModel& screen = *wanted_;
    bool changed = everything;
    // Rows that must be drawn whatever the last picture held there.
    int firstRowToRedraw = ScreenModel::kRows + 1;
    if (!everything && shown_) {
        if (const int rows = rowsScrolledUp(*shown_, screen); rows > 0) {
            scrollTextArea(rows);
            firstRowToRedraw = ScreenModel::kTextAreaRows - rows + 1;
            changed = true;
        }
    }
    everything = everything || !shown_;
    // A terminal of 24 rows has no row 25, which the game never writes.
    const int rowsShown = std::min(LINES, ScreenModel::kRows);
    if (!screen.caretShown() && (everything || caretShown_)) {
        showCaret(false);
    }
    for (int row = 1; row <= rowsShown; ++row) {
        const bool redrawRow = everything || row >= firstRowToRedraw;
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (!redrawRow && shown_ && shown_->cell(row, column) == cell) {
                continue;
            }
            drawCell(row, column, cell);
            changed = true;
        }
    }
    const int cursorRow = screen.cursorRow();
    const int cursorColumn = std::min(screen.cursorColumn(), ScreenModel::kColumns);
    if (everything || cursorRow != shownCursorRow_ || cursorColumn != shownCursorColumn_) {
        move(cursorRow - 1, cursorColumn - 1);
        shownCursorRow_ = cursorRow;
        shownCursorColumn_ = cursorColumn;
        changed = true;
    }
    shown_ = screen;
    if (changed) {
        // A hidden cursor is left wherever the drawing took it, rather than sent back to the
        // game's cursor after every update; it goes there once the caret shows.
        leaveok(stdscr, screen.caretShown() ? FALSE : TRUE);
        refresh();
    }
    // Shown once the picture is complete, so it never flickers through the drawing.
    if (screen.caretShown() && (everything || !caretShown_)) {
        showCaret(true);
    }
}

void NcursesTerminal::showCaret(bool shown) {
    curs_set(shown ? 1 : 0);
    caretShown_ = shown;
}

namespace {

void scrollWindowUp(WINDOW* window, int rows) {
    wsetscrreg(window, 0, ScreenModel::kTextAreaRows - 1);
    scrollok(window, TRUE);
    wscrl(window, rows);
    scrollok(window, FALSE);
    wsetscrreg(window, 0, getmaxy(window) - 1);
}

}  // namespace

bool NcursesTerminal::rowsBelowTextAreaAreBlank() const {
    static const ScreenModel blank;
    for (int row = ScreenModel::kTextAreaRows + 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            if (!(shown_->cell(row, column) == blank.cell(row, column))) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// A terminfo string for `count` of something: the one that takes a count, or the single one
// repeated.
std::string repeated(const char* withCount, const char* single, int count) {
    if (withCount != nullptr && (count > 1 || single == nullptr)) {
        return tparm(withCount, count);
    }
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += single;
    }
    return text;
}

}  // namespace

std::optional<Cell> NcursesTerminal::blankFillOfIncomingRows(int rows) const {
    // The terminal must fill new rows with the background set (back_color_erase), and be
    // able to set it and to insert rows.
    if (!back_color_erase || set_a_background == nullptr || cursor_address == nullptr ||
        (parm_insert_line == nullptr && insert_line == nullptr) ||
        colourDepth_ == ColourDepth::monochrome || rows >= ScreenModel::kTextAreaRows) {
        return std::nullopt;
    }
    const ScreenModel& screen = *wanted_;
    const int firstRow = ScreenModel::kTextAreaRows - rows + 1;
    const Cell& first = screen.cell(firstRow, 1);
    for (int row = firstRow; row <= ScreenModel::kTextAreaRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            if (!(screen.cell(row, column) == first)) {
                return std::nullopt;
            }
        }
    }
    if (!penFor(first, colourDepth_).blank && glyphs_[first.code] != ' ') {
        return std::nullopt;
    }
    return first;
}

void NcursesTerminal::scrollTextArea(int rows) {
    // ncurses would repaint every row of a flood: its rows repeat, so it cannot tell where they
    // moved. The terminal is scrolled here instead, so that row 25 stays, and ncurses' record
    // of the terminal and of the picture are moved to match; only the rows brought in are drawn
    // afresh.
    const bool belowBlank = rowsBelowTextAreaAreBlank();
    ScreenModel moved = *shown_;
    moved.shiftTextAreaUp(rows);
    shown_ = moved;
    // Everything is written in one go, so that no end of the game (a signal, a hang-up) can
    // come in the middle of it.
    std::string scroll;
    std::optional<Cell> fillIncoming;
    if (belowBlank && save_cursor != nullptr && restore_cursor != nullptr &&
        cursor_home != nullptr && (parm_delete_line != nullptr || delete_line != nullptr)) {
        // The top rows deleted: all below moves up, and since every row under the text area
        // is blank (the game never writes there), blank rows come into the text area's foot
        // just as a scroll within it would bring them. A handful of bytes, and no scroll
        // region to set, or to leave set.
        scroll = save_cursor;
        scroll += cursor_home;
        scroll += repeated(parm_delete_line, delete_line, rows);
        // Where the rows that come in are blank in one colour, as a flood's are, they come in
        // in that colour, which the terminal fills them with, and need no drawing after.
        if (const std::optional<Cell> fill = blankFillOfIncomingRows(rows); fill) {
            scroll += tparm(set_a_background, penFor(*fill, colourDepth_).background);
            scroll += tparm(cursor_address, ScreenModel::kTextAreaRows - rows, 0);
            scroll += repeated(parm_insert_line, insert_line, rows);
            fillIncoming = fill;
        }
        // The cursor comes back with the attributes it had, ncurses' own.
        scroll += restore_cursor;
    } else if (change_scroll_region != nullptr && scroll_forward != nullptr &&
               cursor_address != nullptr && LINES >= ScreenModel::kTextAreaRows) {
        // Within rows 1-24 alone, the region set and reset in the same write.
        int cursorRow = 0;
        int cursorColumn = 0;
        getyx(curscr, cursorRow, cursorColumn);
        scroll = tparm(change_scroll_region, 0, ScreenModel::kTextAreaRows - 1);
        scroll += tparm(cursor_address, ScreenModel::kTextAreaRows - 1, 0);
        for (int row = 0; row < rows; ++row) {
            scroll += scroll_forward;
        }
        // Back to the whole of the terminal, which may be larger than ncurses is told.
        scroll += tparm(change_scroll_region, 0, std::max(size_.heightRows, LINES) - 1);
        scroll += tparm(cursor_address, cursorRow, cursorColumn);
    } else {
        shown_.reset();
        return;
    }
    // Out now, ahead of whatever ncurses sends for this picture; the last presentation has
    // left nothing of its own waiting.
    writeToTerminal(scroll);
    scrollWindowUp(curscr, rows);
    scrollWindowUp(stdscr, rows);
    if (fillIncoming) {
        // ncurses' record of the terminal holds what the terminal now shows there.
        const cchar_t filled =
            characterFor(*fillIncoming, penFor(*fillIncoming, colourDepth_), colourDepth_, ' ');
        std::vector<cchar_t> row(ScreenModel::kColumns + 1, filled);
        setcchar(&row.back(), L"", A_NORMAL, 0, nullptr);
        int cursorRow = 0;
        int cursorColumn = 0;
        getyx(curscr, cursorRow, cursorColumn);
        for (int index = ScreenModel::kTextAreaRows - rows; index < ScreenModel::kTextAreaRows;
             ++index) {
            mvwadd_wchnstr(curscr, index, 0, row.data(), ScreenModel::kColumns);
        }
        wmove(curscr, cursorRow, cursorColumn);
    }
}

void NcursesTerminal::present(const ScreenModel& screen) {
    wanted_ = screen;
    if (!shown_) {
        // The first picture: the terminal may be too small to show it at all.
        fitToTerminal();
        return;
    }
    handlePendingSignals();
    drawChanges(false);
}

void NcursesTerminal::showBelowThePicture(std::string_view line) {
    if (!open_ || !shown_ || LINES <= ScreenModel::kRows) {
        return;
    }
    attrset(A_NORMAL);
    const std::string text(line.substr(0, static_cast<std::size_t>(std::max(COLS - 1, 0))));
    mvaddstr(ScreenModel::kRows, 0, text.c_str());
    clrtoeol();
    // Written whole each time: the game's scrolls of the text area are sent by the game
    // itself, and ncurses' record of this row may not be what the terminal shows.
    wredrawln(stdscr, ScreenModel::kRows, 1);
    move(shownCursorRow_ - 1, shownCursorColumn_ - 1);
    refresh();
}

void NcursesTerminal::showLineBelow(std::string_view line, bool overThePicture) {
    lineBelow_ = line;
    lineBelowOverThePicture_ = overThePicture;
    drawLineBelow();
}

void NcursesTerminal::drawLineBelow() {
    const bool hasRowBelow = LINES > ScreenModel::kRows;
    showBelowThePicture(hasRowBelow ? lineBelow_ : "");
    const bool cover = !hasRowBelow && lineBelowOverThePicture_ && !lineBelow_.empty();
    if (cover || lastRowCovered_) {
        showOverTheLastRow(cover ? lineBelow_ : "");
    }
    lastRowCovered_ = cover;
}

void NcursesTerminal::showOverTheLastRow(std::string_view line) {
    if (!open_ || !shown_) {
        return;
    }
    const int row = std::min(LINES, ScreenModel::kRows);
    if (line.empty()) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            drawCell(row, column, shown_->cell(row, column));
        }
    } else {
        std::string text(line.substr(0, ScreenModel::kColumns));
        text.resize(ScreenModel::kColumns, ' ');
        attrset(A_REVERSE);
        mvaddstr(row - 1, 0, text.c_str());
        attrset(A_NORMAL);
    }
    move(shownCursorRow_ - 1, shownCursorColumn_ - 1);
    refresh();
}

}  // namespace platform
