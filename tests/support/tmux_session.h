#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A colour as the terminal was told it: kDefaultColour, 0-7 for the basic colours, 8-15 for
// their bright forms, 16-255 for the rest of the xterm 256-colour palette, and kTrueColour
// plus 0xRRGGBB for a direct colour.
inline constexpr int kDefaultColour = -1;
inline constexpr int kTrueColour = 1 << 24;

// One cell of a terminal screen as tmux holds it.
struct TerminalCell {
    std::string glyph = " ";  // the cell's character, UTF-8 encoded
    int foreground = kDefaultColour;
    int background = kDefaultColour;
    bool bold = false;
    bool blink = false;
};

// A picture of a terminal screen, built from the output of `tmux capture-pane -p -e -N`:
// the text with the SGR escapes that give each cell its colours.
class CapturedScreen {
  public:
    CapturedScreen(int rows, int columns);
    static CapturedScreen parse(std::string_view captured, int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Rows and columns count from 1, as the game counts them.
    const TerminalCell& cell(int row, int column) const;
    // The glyphs of `length` cells from (row, column), joined; trailing blanks kept.
    std::string text(int row, int column, int length) const;
    std::string rowText(int row) const;
    bool contains(std::string_view text) const;
    // The whole screen as plain text, one numbered line a row, for failure messages.
    std::string dump() const;

  private:
    TerminalCell& at(int row, int column);

    int rows_;
    int columns_;
    std::vector<TerminalCell> cells_;
};

// A private tmux server with one detached session of a fixed size, running one program as a
// player would see it. The program runs inside a small shell that notes the terminal modes
// before it starts and after it ends, and its exit status; the pane then stays open, so the
// last picture the program left can still be read. The server is killed, and its files
// removed, when the session is destroyed, whatever way the test ends.
class TmuxSession {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    // Whether a tmux program can be found on the PATH.
    static bool tmuxAvailable();

    // Starts `program` in a 80x25 (by default) pane with a UTF-8 locale and a 256-colour
    // TERM. Throws std::runtime_error if the server cannot be started.
    explicit TmuxSession(const std::filesystem::path& program, int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys as a player types them: text sent literally, the Enter key, or one key named the
    // way tmux names keys ("Space", "Escape", "a").
    void type(std::string_view text);
    void pressEnter();
    void pressKey(std::string_view keyName);

    // The pane as it is now. Throws std::runtime_error if tmux cannot show it.
    CapturedScreen capture() const;

    struct WaitResult {
        bool found;
        CapturedScreen screen;  // the last picture looked at
    };
    // Looks at the screen again and again until `condition` holds or `timeout` has passed.
    WaitResult waitFor(const std::function<bool(const CapturedScreen&)>& condition,
                       std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // Waits until `text` appears at (row, column), or anywhere on the screen if row is 0.
    WaitResult waitForText(std::string_view text, int row = 0, int column = 1,
                           std::chrono::milliseconds timeout = kDefaultTimeout) const;

    // Waits for the program to end; its exit status, or nothing on a timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // What `stty -g` said before the program started, and `stty -g` and `stty -a` after it
    // ended (empty until it has ended).
    std::string terminalModesBefore() const;
    std::string terminalModesAfter() const;
    std::string terminalSettingsAfter() const;

    // A tmux format expanded for the pane, e.g. "#{cursor_flag}".
    std::string paneFormat(std::string_view format) const;

  private:
    struct CommandResult {
        int status;
        std::string output;
    };
    CommandResult tmux(const std::vector<std::string>& arguments) const;
    std::string readFile(const char* name) const;
    void shutDown();

    std::filesystem::path directory_;
    std::filesystem::path tmuxProgram_;
    int columns_;
    int rows_;
    bool serverStarted_ = false;
};

}  // namespace testsupport
