#include "platform/web/web_terminal.h"

#include "platform/screen/scroll_detection.h"
#include "platform/web/web_page.h"

namespace platform::web {

WebTerminal::WebTerminal() {
    changed_.reserve(ScreenModel::kRows * ScreenModel::kColumns);
}

void WebTerminal::present(const ScreenModel& screen) {
    // A scroll of the text area (the banner flood makes a hundred of them in a second) moves
    // the canvas as it stands, so that only the rows brought in are drawn, not every cell.
    int firstRowBroughtIn = ScreenModel::kTextAreaRows + 1;
    if (anythingShown_) {
        if (const int rows = rowsScrolledUp(shown_, screen); rows > 0) {
            scrollTextArea(rows);
            shown_.shiftTextAreaUp(rows);
            firstRowBroughtIn = ScreenModel::kTextAreaRows - rows + 1;
        }
    }
    changed_.clear();
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        const bool broughtIn = row >= firstRowBroughtIn && row <= ScreenModel::kTextAreaRows;
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (anythingShown_ && !broughtIn && cell == shown_.cell(row, column)) {
                continue;
            }
            changed_.push_back(packCell((row - 1) * ScreenModel::kColumns + (column - 1), cell.code,
                                        cell.foreground, cell.background));
        }
    }
    if (!changed_.empty()) {
        drawCells(changed_.data(), changed_.size());
    }
    shown_ = screen;
    anythingShown_ = true;

    const bool visible = screen.caretShown();
    if (screen.cursorRow() != cursorRow_ || screen.cursorColumn() != cursorColumn_ ||
        visible != cursorVisible_ || screen.foreground() != cursorForeground_) {
        cursorRow_ = screen.cursorRow();
        cursorColumn_ = screen.cursorColumn();
        cursorVisible_ = visible;
        cursorForeground_ = screen.foreground();
        showCursor(cursorRow_, cursorColumn_, cursorVisible_, cursorForeground_);
    }
}

void WebTerminal::bringInKeys(Typeahead& typeahead) {
    // Keys the page typed while the game was busy are in the typeahead already; the game waits
    // only when none is left.
    while (typeahead.empty()) {
        waitForTypedKey();
    }
}

WebTerminal& webTerminal() {
    static WebTerminal terminal;
    return terminal;
}

}  // namespace platform::web
