// NcursesTerminal's holds: a suspend gives the terminal back and draws it again on return, and
// a terminal too small for the picture shows a request to enlarge it; the game is held while
// either lasts.

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/terminal_restore.h"
#include "platform/ncurses/terminal_size.h"

namespace platform {

void NcursesTerminal::setHoldCallbacks(std::function<void()> hold, std::function<void()> release) {
    hold_ = std::move(hold);
    release_ = std::move(release);
}

void NcursesTerminal::handlePendingSignals() {
    const PendingSignals pending = takePendingSignals();
    if (pending.suspend) {
        suspend();
    }
    if (pending.resize || pending.suspend) {
        fitToTerminal();
    }
}

void NcursesTerminal::suspend() {
    holdGame();
    stopUntilContinued([] { giveTerminalBack([] { endwin(); }); });
    reset_prog_mode();
    // The give-back may have shown the cursor behind ncurses' back (when the shell had already
    // taken the terminal), so ncurses is told so before the caret is set again.
    curs_set(1);
    showCaret(false);
    releaseGame();
}

bool NcursesTerminal::terminalIsLargeEnough() {
    winsize reported{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported) != 0) {
        reported = {};
    }
    size_ = chooseTerminalSize({reported.ws_row, reported.ws_col}, std::getenv("LINES"),
                               std::getenv("COLUMNS"), described_);
    if (size_.known()) {
        const RowsAndColumns drawnIn = sizeToDrawIn({size_.heightRows, size_.widthColumns});
        resizeterm(drawnIn.heightRows, drawnIn.widthColumns);
    }
    // A terminal of 24 rows shows the whole text area; row 25 is never written.
    return size_.heightRows >= ScreenModel::kTextAreaRows &&
           size_.widthColumns >= ScreenModel::kColumns;
}

void NcursesTerminal::showSizeRequest() {
    const std::string request =
        "Please make this terminal 80x24 or larger to play (" + describeSize(size_) + ").";
    attrset(A_NORMAL);
    erase();
    // Wrapped to the width there is, so that even a very narrow terminal shows all it can; the
    // bottom right cell stays empty, since writing there would scroll many terminals.
    const int width = std::max(COLS, 1);
    const int room = std::max(LINES, 1) * width - 1;
    const std::string shown = request.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    for (int row = 0; row < LINES && row * width < static_cast<int>(shown.size()); ++row) {
        mvaddnstr(row, 0, shown.c_str() + row * width, width);
    }
    refresh();
}

void NcursesTerminal::fitToTerminal() {
    const bool tooSmall = !terminalIsLargeEnough();
    if (tooSmall) {
        holdGame();
        showCaret(false);
        do {
            showSizeRequest();
            pollfd wake{signalWakeDescriptor(), POLLIN, 0};
            poll(&wake, 1, -1);
            if (takePendingSignals().suspend) {
                suspend();
            }
        } while (!terminalIsLargeEnough());
    }
    erase();
    clearok(curscr, TRUE);
    drawChanges(true);
    lastRowCovered_ = false;
    drawLineBelow();
    if (tooSmall) {
        releaseGame();
    }
}

void NcursesTerminal::holdGame() {
    if (hold_) {
        hold_();
    }
}

void NcursesTerminal::releaseGame() {
    if (release_) {
        release_();
    }
}

}  // namespace platform
