#include "platform/ncurses/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/ncurses/terminal_output.h"
#include "platform/ncurses/terminal_restore.h"
#include "platform/ncurses/terminal_size.h"
#include "platform/ncurses/terminfo_keys.h"
#include "platform/screen/cp437.h"
#include "platform/screen/palette.h"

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

}  // namespace platform
