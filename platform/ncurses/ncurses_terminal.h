#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/keyboard_terminal.h"
#include "platform/keys/key_reader.h"
#include "platform/ncurses/terminal_size.h"
#include "platform/screen/palette.h"
#include "platform/time/clock.h"

namespace platform {

// The player's terminal, drawn through ncursesw. The screen model is the truth: each
// presentation copies only the cells that changed since the last one. Colours are chosen by
// what the terminal's description offers (8, 16, 256 or direct colours, or none), in colour
// pairs allocated within its limit. Keys are read from standard input as raw bytes and decoded
// by KeyReader with the description's own key strings, so typed bytes never reach the
// terminal; keys typed while the game is busy wait for it in the Typeahead, 15 at most. The cursor
// shows only while a line is typed. The terminal's palette is never
// redefined, and no alternate screen is used, so the last picture stays in the terminal when
// the game ends.
//
// Suspending (Ctrl-Z) gives the terminal back and redraws it on return; a terminal smaller
// than 80x24 shows a request to enlarge it in place of the game (row 25, which the game never
// writes, is drawn only where there is one). In both cases the game is held where it stands:
// the hold and release callbacks stop and restart its time.
class NcursesTerminal : public KeyboardTerminal, private KeyBytes {
  public:
    // Sets LINES and COLUMNS for a moment: made before the program starts any other thread.
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void present(const ScreenModel& screen) override;
    // The next key typed before `deadline` on `clock` (waiting for ever with the largest
    // deadline there is), brought in through `keys` in place of the game's typeahead; nothing
    // once the deadline has come.
    std::optional<Key> keyBefore(Clock& clock, Nanoseconds deadline, Typeahead& keys);
    // A line of plain text on row 26, below the picture, where the terminal has one; where it
    // has not and `overThePicture`, over the last row it shows of the picture. Kept through a
    // suspend and a resize, at whatever size the terminal comes back; an empty line clears it
    // and gives the picture's row back.
    void showLineBelow(std::string_view line, bool overThePicture);

    void setHoldCallbacks(std::function<void()> hold, std::function<void()> release);
    // Acts on a suspend or resize that has arrived; returns once the game may go on.
    void handlePendingSignals();

    // Gives the terminal back as it was found; the last screen stays visible. Safe to call
    // more than once.
    void close();

  private:
    void bringInKeys(Typeahead& typeahead) override;
    void drawLineBelow();
    void showBelowThePicture(std::string_view line);
    void showOverTheLastRow(std::string_view line);
    void drawCell(int row, int column, const Cell& cell);
    void drawChanges(bool everything);
    void showCaret(bool shown);
    void scrollTextArea(int rows);
    // Whether the rows under the text area are as the game found them, blank.
    bool rowsBelowTextAreaAreBlank() const;
    // The cell every cell of the `rows` rows a scroll brings in will hold, when they are all
    // one blank in one colour that the terminal can fill them with itself.
    std::optional<Cell> blankFillOfIncomingRows(int rows) const;
    // What standard input has sent, waiting up to the timeout for it; signals that arrive
    // meanwhile are acted on.
    std::optional<std::string> receive(int timeoutMilliseconds) override;
    void suspend();
    void holdGame();
    void releaseGame();
    // Follows the terminal's size; while it is too small, shows the request and holds.
    void fitToTerminal();
    bool terminalIsLargeEnough();
    void showSizeRequest();

    bool open_ = false;
    ColourDepth colourDepth_ = ColourDepth::monochrome;
    bool caretShown_ = false;
    std::optional<ScreenModel> wanted_;  // what the game last presented
    std::optional<ScreenModel> shown_;   // what the terminal shows of it
    std::string lineBelow_;              // see showLineBelow
    bool lineBelowOverThePicture_ = false;
    bool lastRowCovered_ = false;
    int shownCursorRow_ = 0;
    int shownCursorColumn_ = 0;
    TerminalSize size_;  // as last measured
    // The size the terminfo entry gives, read before ncurses writes its own over it.
    RowsAndColumns described_;
    std::array<int, 256> glyphs_{};
    KeyReader keys_;
    std::function<void()> hold_;
    std::function<void()> release_;
};

}  // namespace platform
