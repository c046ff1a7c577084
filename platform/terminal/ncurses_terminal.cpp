#include "platform/terminal/ncurses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/terminal/terminal_restore.h"

namespace platform {
namespace {

// How long the terminal may take between the bytes of one escape sequence before a lone
// Escape is taken to be the Escape key.
constexpr int kEscapeSequenceMilliseconds = 30;

void useUtf8Characters() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // The glyphs are sent as UTF-8 whatever the locale says: the terminals the game is
        // played in speak it, and a non-UTF-8 locale would turn every block into "?".
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace

NcursesTerminal::NcursesTerminal() {
    useUtf8Characters();
    saveTerminalModes();
    installFatalSignalHandlers();
    initscr();
    open_ = true;
    // Leave the alternate screen that initscr entered, and keep ncurses from going back to
    // it, so the game's last picture is what the terminal shows after it ends.
    if (exit_ca_mode != nullptr) {
        putp(exit_ca_mode);
        putp(clear_screen);
        fflush(stdout);
    }
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    curs_set(0);
    setUpColours();

    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = unicodeForCp437(static_cast<std::uint8_t>(code));
        // A glyph the terminal's locale would draw wider or narrower than one cell would
        // shift the rest of the row; such a glyph is shown as a blank instead.
        glyphs_[code] = wcwidth(static_cast<wchar_t>(glyph)) == 1 ? static_cast<int>(glyph) : ' ';
    }
}

NcursesTerminal::~NcursesTerminal() { close(); }

void NcursesTerminal::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    move(LINES - 1, 0);
    refresh();
    endwin();
    restoreTerminalModes();
}

void NcursesTerminal::setUpColours() {
    if (!has_colors()) {
        return;
    }
    start_color();
    const bool manyColours = COLORS >= 256 && COLOR_PAIRS >= 129;
    useBoldForBright_ = !manyColours && COLORS < 16;
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            int terminalForeground = 0;
            int terminalBackground = 0;
            if (manyColours) {
                terminalForeground = nearestXterm256Colour(foreground);
                terminalBackground = nearestXterm256Colour(background);
            } else if (COLORS >= 16) {
                terminalForeground = ansiColourFor(foreground) + (foreground >= 8 ? 8 : 0);
                terminalBackground = ansiColourFor(background);
            } else {
                terminalForeground = ansiColourFor(foreground);
                terminalBackground = ansiColourFor(background);
            }
            init_pair(static_cast<short>(colourPairFor(foreground, background)),
                      static_cast<short>(terminalForeground),
                      static_cast<short>(terminalBackground));
        }
    }
}

int NcursesTerminal::colourPairFor(int foreground, int background) const {
    return 1 + (foreground & 15) * 8 + (background & 7);
}

void NcursesTerminal::drawCell(int row, int column, const Cell& cell) {
    attr_t attributes = A_NORMAL;
    if (cell.foreground >= 16) {
        attributes |= A_BLINK;
    }
    if (useBoldForBright_ && (cell.foreground & 15) >= 8) {
        attributes |= A_BOLD;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(glyphs_[cell.code]), L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes,
             static_cast<short>(colourPairFor(cell.foreground, cell.background)), nullptr);
    mvadd_wch(row - 1, column - 1, &character);
}

void NcursesTerminal::present(const ScreenModel& screen) {
    bool changed = false;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (shown_ && shown_->cell(row, column) == cell) {
                continue;
            }
            // The bottom-right cell is written too; ncurses handles that corner itself.
            drawCell(row, column, cell);
            changed = true;
        }
    }
    const int cursorRow = screen.cursorRow();
    const int cursorColumn = std::min(screen.cursorColumn(), ScreenModel::kColumns);
    if (cursorRow != shownCursorRow_ || cursorColumn != shownCursorColumn_) {
        move(cursorRow - 1, cursorColumn - 1);
        shownCursorRow_ = cursorRow;
        shownCursorColumn_ = cursorColumn;
        changed = true;
    }
    shown_ = screen;
    if (changed) {
        refresh();
    }
}

void NcursesTerminal::readAvailableBytes(int timeoutMilliseconds) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeoutMilliseconds);
    if (ready < 0) {
        if (errno == EINTR) {
            return;
        }
        throw ProgramEnd();
    }
    if (ready == 0) {
        decoder_.flushPending();
        return;
    }
    unsigned char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        // Standard input has ended: nobody is left to play.
        throw ProgramEnd();
    }
    for (ssize_t i = 0; i < count; ++i) {
        decoder_.feed(bytes[i]);
    }
}

Key NcursesTerminal::waitForKey() {
    while (!decoder_.hasKey()) {
        readAvailableBytes(decoder_.hasPending() ? kEscapeSequenceMilliseconds : -1);
    }
    return decoder_.takeKey();
}

}  // namespace platform
