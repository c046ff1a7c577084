#include "platform/ncurses/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/program_end.h"
#include "platform/ncurses/terminal_output.h"
#include "platform/ncurses/terminal_restore.h"
#include "platform/ncurses/terminal_size.h"
#include "platform/ncurses/terminfo_keys.h"
#include "platform/screen/cp437.h"
#include "platform/screen/palette.h"
#include "platform/screen/scroll_detection.h"

namespace platform {
namespace {

// The key reader's own escape delay, unless the player sets ESCDELAY as for any ncurses
// program.
int escapeDelayMilliseconds() {
    // initscr has read the variable into ESCDELAY.
    return std::getenv("ESCDELAY") != nullptr ? std::max(ESCDELAY, 1)
                                              : KeyReader::kEscapeDelayMilliseconds;
}

void useUtf8Characters() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // The glyphs are sent as UTF-8 whatever the locale says: the terminals the game is
        // played in speak it, and a non-UTF-8 locale would turn every block into "?".
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

// A terminfo string, or `fallback` where the terminal's description has none.
std::string capabilityOr(const char* name, const char* fallback) {
    const char* sequence = tigetstr(name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) {
        return fallback;
    }
    return sequence;
}

// What undoes everything the game may have left set, in this terminal's own words. The scroll
// region goes back to the whole screen whatever size the terminal has now, with the ANSI form
// that names no rows where the terminal speaks ANSI, and the cursor is kept where it is around
// it, since setting a region homes the cursor. `rows` is the whole terminal's height.
std::string resetForThisTerminal(int rows) {
    std::string reset;
    if (const std::string region = capabilityOr("csr", ""); !region.empty()) {
        const bool ansi = region.starts_with("\x1b[");
        reset += capabilityOr("sc", "\0337");  // ESC 7
        reset += ansi ? std::string("\x1b[r") : tparm(region.c_str(), 0, std::max(rows, 1) - 1);
        reset += capabilityOr("rc", "\0338");  // ESC 8
    }
    reset += capabilityOr("sgr0", "\x1b[0m");
    reset += capabilityOr("cnorm", "\x1b[?25h");
    return reset;
}

// A terminfo string of this terminal that may be rewritten in place, or none.
char* writableCapability(const char* name) {
    char* sequence = tigetstr(name);
    return sequence == nullptr || sequence == reinterpret_cast<char*>(-1) ? nullptr : sequence;
}

// ncurses puts the attributes back to normal at the end of every update, with the colour pair's
// reset and then the attributes' reset, which on most terminals also chooses the first
// character set again. The game never leaves the first character set, and where the
// attributes' reset is the ANSI one, it puts the colours back as well; both are then dropped,
// and the update ends with three bytes in place of fourteen. The terminal is given back with
// the full reset all the same.
void shortenUpdateEndings() {
    char* attributesReset = writableCapability("sgr0");
    if (attributesReset == nullptr) {
        return;
    }
    std::string reset = attributesReset;
    if (reset.starts_with("\x1b(B")) {
        reset.erase(0, 3);
    }
    if (reset.ends_with('\x0f')) {
        reset.pop_back();
    }
    std::memcpy(attributesReset, reset.c_str(), reset.size() + 1);
    if (reset == "\x1b[m" || reset == "\x1b[0m") {
        if (char* colourReset = writableCapability("op"); colourReset != nullptr) {
            colourReset[0] = '\0';
        }
    }
}

// The size its terminfo entry gives the terminal, as the entry itself says: ncurses writes the
// size it finds (the terminal's report, or LINES and COLUMNS) over the entry's, so it is read
// here with both left out. -1 for a number the entry lacks.
RowsAndColumns sizeInTerminfoEntry() {
    use_env(FALSE);
    int error = 0;
    RowsAndColumns described{-1, -1};
    // With somewhere to report the error, the library prints nothing of its own.
    if (setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
        described = {tigetnum("lines"), tigetnum("cols")};
        del_curterm(cur_term);
    }
    use_env(TRUE);
    return described;
}

// The size ncurses starts with: initscr makes its screens as large as LINES and COLUMNS say,
// or else as the terminal reports, so for its call both hold the size the game draws in (see
// sizeToDrawIn), and are then put back as the player had them. Setting a variable while
// another thread reads the environment is undefined, so the terminal is set up before any
// other thread starts.
class StartingSizeForNcurses {
  public:
    StartingSizeForNcurses()
        : lines_(saved("LINES")), columns_(saved("COLUMNS")), described_(sizeInTerminfoEntry()) {
        winsize reported{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported) != 0) {
            reported = {};
        }
        TerminalSize size =
            chooseTerminalSize({reported.ws_row, reported.ws_col}, std::getenv("LINES"),
                               std::getenv("COLUMNS"), described_);
        if (!size.known()) {
            // The size request says so once the first picture is shown.
            size.heightRows = ScreenModel::kRows;
            size.widthColumns = ScreenModel::kColumns;
        }
        terminalRows_ = size.heightRows;
        const RowsAndColumns drawnIn = sizeToDrawIn({size.heightRows, size.widthColumns});
        setenv("LINES", std::to_string(drawnIn.heightRows).c_str(), 1);
        setenv("COLUMNS", std::to_string(drawnIn.widthColumns).c_str(), 1);
    }
    ~StartingSizeForNcurses() {
        restore("LINES", lines_);
        restore("COLUMNS", columns_);
    }
    StartingSizeForNcurses(const StartingSizeForNcurses&) = delete;
    StartingSizeForNcurses& operator=(const StartingSizeForNcurses&) = delete;

    // The rows of the whole terminal, which may be more than ncurses is told of.
    int terminalRows() const { return terminalRows_; }
    // The size the terminal's terminfo entry gives it.
    RowsAndColumns described() const { return described_; }

  private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> lines_;
    std::optional<std::string> columns_;
    RowsAndColumns described_;
    int terminalRows_ = 0;
};

}  // namespace

NcursesTerminal::NcursesTerminal() {
    useUtf8Characters();
    saveTerminalModes();
    takeOwnTerminalOutput();
    // Before initscr, so that ncurses leaves these signals to us.
    installSignalHandlers();
    int terminalRows = 0;
    {
        const StartingSizeForNcurses startingSize;
        terminalRows = startingSize.terminalRows();
        described_ = startingSize.described();
        initscr();
    }
    open_ = true;
    // Leave the alternate screen that initscr entered (its own switch is sent first), and
    // empty the strings ncurses would use to go back to it, so the game's last picture is
    // what the terminal shows after it ends.
    if (exit_ca_mode != nullptr) {
        refresh();
        putp(exit_ca_mode);
        putp(clear_screen);
        std::fflush(stdout);
    }
    for (const char* capability : {"smcup", "rmcup"}) {
        char* sequence = tigetstr(capability);
        if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) {
            sequence[0] = '\0';
        }
    }

    cbreak();
    noecho();
    nonl();
    turnOffFlowControl();
    // These are the modes ncurses gives back on every return from a suspend.
    def_prog_mode();
    setTerminalReset(resetForThisTerminal(std::max(terminalRows, LINES)));
    shortenUpdateEndings();
    intrflush(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        // Every cell the game draws names its own colours, so the pair ncurses falls back to
        // between pictures may as well be the terminal's own: ncurses goes back to it at the
        // end of every update, and the terminal's defaults take fewer bytes to go back to.
        use_default_colors();
    }
    colourDepth_ = colourDepthFor(has_colors(), COLORS);
    keys_ = KeyReader(keyTableOfCurrentTerminal(), escapeDelayMilliseconds());

    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = unicodeForCp437(static_cast<std::uint8_t>(code));
        // A glyph the terminal's locale would draw wider or narrower than one cell would
        // shift the rest of the row; such a glyph is shown as a blank instead.
        glyphs_[code] = wcwidth(static_cast<wchar_t>(glyph)) == 1 ? static_cast<int>(glyph) : ' ';
    }
}

NcursesTerminal::~NcursesTerminal() {
    close();
}

void NcursesTerminal::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    giveTerminalBack([] {
        // The shell's prompt goes to the row under the picture, which the game never writes.
        leaveok(stdscr, FALSE);
        move(std::min(LINES, ScreenModel::kRows) - 1, 0);
        refresh();
        endwin();
    });
}

void NcursesTerminal::setHoldCallbacks(std::function<void()> hold, std::function<void()> release) {
    hold_ = std::move(hold);
    release_ = std::move(release);
}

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

std::optional<std::string> NcursesTerminal::receive(int timeoutMilliseconds) {
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const int ready = poll(sources, 2, timeoutMilliseconds);
    if (ready < 0) {
        if (errno == EINTR) {
            handlePendingSignals();
            return std::string();
        }
        throw ProgramEnd();
    }
    if (ready == 0) {
        return std::nullopt;
    }
    if (sources[1].revents & POLLIN) {
        handlePendingSignals();
    }
    if ((sources[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        return std::string();
    }
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return std::string();
    }
    if (count <= 0) {
        // Standard input has ended, or its terminal has gone: nobody is left to play.
        throw ProgramEnd();
    }
    return std::string(bytes, static_cast<std::size_t>(count));
}

Key NcursesTerminal::waitForKey() {
    return keys_.waitForKey(*this);
}

std::optional<Key> NcursesTerminal::keyBefore(Clock& clock, Nanoseconds deadline) {
    constexpr Nanoseconds kNanosecondsPerMillisecond = 1'000'000;
    constexpr Nanoseconds kLongestWait = 60'000;  // milliseconds; then the clock is read again
    if (deadline == std::numeric_limits<Nanoseconds>::max()) {
        return keys_.waitForKey(*this);
    }
    return keys_.waitForKeyWithin(*this, [&] {
        const Nanoseconds left = deadline - clock.now();
        if (left <= 0) {
            return 0;
        }
        return static_cast<int>(std::min(
            (left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond, kLongestWait));
    });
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

}  // namespace platform
