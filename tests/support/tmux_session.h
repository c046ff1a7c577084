#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/captured_screen.h"

namespace testsupport {

// How a session is set up.
struct SessionOptions {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // Changes to the program's environment, made after the session's own UTF-8 locale and
    // TERM: "NAME=value" sets a variable, a bare "NAME" removes it.
    std::vector<std::string> environment;
    int columns = 80;
    int rows = 25;
    // The pane runs an interactive bash with job control in place of the program; the test
    // starts the program by typing commandLine() at its prompt.
    bool interactiveShell = false;
    // Without an interactive shell: a shell command run in the pane just before the program,
    // as an earlier program run in the same terminal would be.
    std::string commandBefore;
};

// A private tmux server with one detached session of a fixed size, running one program as a
// player would see it. The program runs inside a small shell that notes the terminal modes
// before it starts and after it ends, and its exit status; the pane then stays open, so the
// last picture the program left can still be read. Every byte written to the pane is recorded
// from the start. The server is killed, and its files removed, when the session is destroyed,
// whatever way the test ends.
class TmuxSession {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    // What the wrapping shell writes at the cursor once the program has ended, in the colours
    // the program left the terminal in.
    static constexpr std::string_view kEndMarker = "[ended]";

    // Whether a tmux program can be found on the PATH.
    static bool tmuxAvailable();
    // The terminal type of every session, where its description is installed.
    static constexpr std::string_view kSessionTerminal = "tmux-256color";
    static bool sessionTerminalDescribed();

    // Starts `program` in a 80x25 (by default) pane with a UTF-8 locale and a 256-colour
    // TERM. Throws std::runtime_error if the server cannot be started.
    explicit TmuxSession(const std::filesystem::path& program, int columns = 80, int rows = 25);
    explicit TmuxSession(const SessionOptions& options);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Keys as a player types them: text sent literally, the Enter key, or one key named the
    // way tmux names keys ("Space", "Escape", "a", "C-c").
    void type(std::string_view text);
    void pressEnter();
    void pressKey(std::string_view keyName);
    // Bytes written to the terminal's input exactly as given, as a paste would bring them.
    void sendBytes(std::string_view bytes);

    // Gives the window a new size, as a player dragging the terminal's corner would.
    void resize(int columns, int rows);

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

    // The program's process id, once it has started; nothing on a timeout.
    std::optional<pid_t> programPid(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // Sends a signal to the program itself, not to the shell around it.
    void signalProgram(int signalNumber) const;
    // Closes the pane, and with it the terminal the program runs in.
    void killPane();

    // Waits for the program to end; its exit status, or nothing on a timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // What `stty -g` said before the program started, and `stty -g` and `stty -a` after it
    // ended (empty until it has ended).
    std::string terminalModesBefore() const;
    std::string terminalModesAfter() const;
    std::string terminalSettingsAfter() const;

    // With an interactive shell: the command that starts the program, to be typed at the
    // prompt; and a wait for the shell's prompt to have been shown `count` times, giving the
    // exit status of the command before each prompt (the first is that of no command).
    std::string commandLine() const;
    std::optional<std::vector<int>> waitForShellPrompts(
        std::size_t count, std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // `stty -g` and `stty -a` as the shell found the terminal at its last prompt.
    std::string shellTerminalModes() const;
    std::string shellTerminalSettings() const;

    // With an interactive shell: the same command inside a wrapper shell that stays while the
    // program runs, as a script that starts the game is.
    std::string wrappedCommandLine() const;

    // A tmux format expanded for the pane, e.g. "#{cursor_flag}".
    std::string paneFormat(std::string_view format) const;
    // Expands the format again and again until it gives `wanted` or `timeout` has passed;
    // gives the last expansion.
    std::string waitForPaneFormat(std::string_view format, std::string_view wanted,
                                  std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // Every byte written to the pane's terminal so far, as tmux read it.
    std::string recordedOutput() const;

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
    std::filesystem::path program_;
    std::vector<std::string> arguments_;
    int columns_;
    int rows_;
    bool serverStarted_ = false;
};

}  // namespace testsupport
