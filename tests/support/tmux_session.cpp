/*
 * Runs a program in a private tmux server and lets a test act as its player. The constructor
 * writes run.sh into a temporary directory, starts the server on it, has the pane's output
 * recorded and then creates the file the script is waiting for. After that, input goes in through
 * send-keys and the picture comes back through capture-pane. The program's pid, exit status and
 * terminal modes come from small files the pane's shell leaves in that directory, and the waits
 * poll until they have what they want or a deadline passes. The socket lives there too, so the
 * server must be killed before the directory is removed.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; tmuxEnvironment walks the array to its closing
// null.
extern char** environ;

namespace testsupport {
namespace {

// One fixed name does for every session, since each has a server of its own behind its own socket.
constexpr const char* kSessionName = "kazootron";
// The pause between two looks in every wait. Each wait looks before it checks its deadline, so a
// timeout of zero still gives one look.
constexpr std::chrono::milliseconds kPollInterval{20};

// The files the wrapping shell leaves in the session's directory.
constexpr const char* kModesBeforeFile = "stty-before.g";
constexpr const char* kModesAfterFile = "stty-after.g";
constexpr const char* kSettingsAfterFile = "stty-after.a";
// Written under a ".part" name and then renamed, so a reader finds the whole status or no file.
constexpr const char* kExitStatusFile = "exit-status";
// Gathers the error output of every tmux command of the session; the exceptions quote it.
constexpr const char* kTmuxErrorsFile = "tmux-errors.log";
constexpr const char* kProgramPidFile = "program.pid";
// Gains one line at each prompt, so its line count is the number of prompts shown so far.
constexpr const char* kShellPromptsFile = "shell-prompts";
// Overwritten at each prompt, as is the settings file, so both tell of the latest one.
constexpr const char* kShellModesFile = "shell-stty.g";
constexpr const char* kShellSettingsFile = "shell-stty.a";
constexpr const char* kOutputFile = "pane-output";
// Made once tmux records the pane's output, so that the pane's shell starts nothing before.
constexpr const char* kRecordingFile = "recording";

std::optional<std::filesystem::path> findInPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        // An empty entry in PATH stands for the current directory: "/a::/b" is searched as /a,
        // then ".", then /b.
        const std::filesystem::path candidate =
            std::filesystem::path(directory.empty() ? "." : directory) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Makes one shell word of any text. Between single quotes the shell changes nothing, and only the
// quote itself needs care: the word is closed, an escaped quote added and the word reopened, so
// it's becomes 'it'\''s'. Empty text becomes '' and still counts as an argument.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The environment tmux gets: the test's own, less anything that would tie it to a tmux the
// tests themselves may be running in, with a UTF-8 locale so that tmux keeps the glyphs.
std::vector<std::string> tmuxEnvironment() {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // "TMUX=" is matched with its equals sign, so that a variable such as TMUX_TMPDIR stays.
        // "LC_" takes the whole family, because LC_ALL would win over the LANG added below.
        if (variable.starts_with("TMUX=") || variable.starts_with("TMUX_PANE=") ||
            variable.starts_with("LANG=") || variable.starts_with("LC_")) {
            continue;
        }
        result.emplace_back(variable);
    }
    result.emplace_back("LANG=C.UTF-8");
    return result;
}

// What every pane's shell does first: the session's locale, terminal type and sound, then the
// test's own changes to the environment.
std::string environmentScript(const std::filesystem::path& directory,
                              const std::vector<std::string>& changes) {
    std::ostringstream script;
    // The cd comes first and must succeed, because the file names in the scripts are relative to
    // the session's directory. The test's changes come last, so they can override anything set
    // here.
    script << "cd " << shellQuote(directory.string()) << " || exit 1\n"
           << "while [ ! -e " << kRecordingFile << " ]; do sleep 0.01; done\n"
           << "export LANG=C.UTF-8\n"
           << "unset LC_ALL LC_CTYPE\n"
           << "if infocmp " << TmuxSession::kSessionTerminal
           << " >/dev/null 2>&1; then TERM=" << TmuxSession::kSessionTerminal
           << "; else TERM=xterm-256color; fi\n"
           << "export TERM\n"
           // A sound driver that always opens, so no "no sound" line follows the last picture.
           << "export SDL_AUDIODRIVER=\"${SDL_AUDIODRIVER:-dummy}\"\n";
    for (const std::string& change : changes) {
        // Splits at the first equals sign, so the value may hold more of them: "A=b=c" sets A to
        // "b=c". "A=" sets an empty value, while a bare "A" unsets it.
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos) {
            script << "unset " << change << "\n";
        } else {
            script << "export " << change.substr(0, equals) << "="
                   << shellQuote(change.substr(equals + 1)) << "\n";
        }
    }
    return script.str();
}

// The shell the game runs in. It notes the terminal modes around the game and the game's
// exit status, then keeps the pane open so that the game's last picture can be read. It
// catches the signals that the terminal's keys send to the whole foreground group, so that
// it outlives a Ctrl-C or Ctrl-\ meant for the game; the game itself gets them untouched,
// since a caught signal is reset for the programs a shell starts.
std::string programScript(const std::string& environment, const std::string& commandBefore,
                          const std::string& commandLine) {
    std::ostringstream script;
    // The status must be taken right after the program, before stty replaces $?. The exit status
    // file is written last, so once waitForExit sees it, the modes are noted and the end marker
    // has been printed.
    script << environment << "trap ':' INT QUIT\n"
           << commandBefore << "\n"
           << "stty -g > " << kModesBeforeFile << "\n"
           << commandLine << "\n"
           << "status=$?\n"
           << "stty -a > " << kSettingsAfterFile << "\n"
           << "stty -g > " << kModesAfterFile << "\n"
           << "printf '%s' " << shellQuote(std::string(TmuxSession::kEndMarker)) << "\n"
           << "echo \"$status\" > " << kExitStatusFile << ".part && mv " << kExitStatusFile
           << ".part " << kExitStatusFile << "\n"
           << "exec sleep 600\n";
    return script.str();
}

// An interactive bash, as a player's own terminal has. Before each prompt it notes the
// terminal's modes and the status of the command just run.
std::string interactiveScript(const std::string& environment) {
    std::ostringstream script;
    // PROMPT_COMMAND is single-quoted so that $? is expanded at each prompt and not once when it
    // is exported. The status is saved before stty can change it and appended last, so a prompt
    // that has been counted has its modes already on file.
    script << environment << "export PS1='$ '\n"
           << "export HISTFILE=/dev/null\n"
           << "export PROMPT_COMMAND="
           << shellQuote(std::string("s=$?; stty -g > ") + kShellModesFile + "; stty -a > " +
                         kShellSettingsFile + "; echo $s >> " + kShellPromptsFile)
           << "\n"
           << "exec bash --norc --noprofile -i\n";
    return script.str();
}

}  // namespace

bool TmuxSession::tmuxAvailable() {
    return findInPath("tmux").has_value();
}

bool TmuxSession::sessionTerminalDescribed() {
    // The same question the pane's script asks before it chooses TERM. A missing infocmp also
    // counts as no.
    const std::string command = "infocmp " + std::string(kSessionTerminal) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The values follow the order of the fields in SessionOptions, so a field added in the middle
// there must be added here too.
TmuxSession::TmuxSession(const std::filesystem::path& program, int columns, int rows)
    : TmuxSession(SessionOptions{program, {}, {}, columns, rows, false, {}}) {}

// The program's path is made absolute because the script changes directory before running it, and
// a relative path would then lead elsewhere.
TmuxSession::TmuxSession(const SessionOptions& options)
    : program_(std::filesystem::absolute(options.program)),
      arguments_(options.arguments),
      columns_(options.columns),
      rows_(options.rows) {
    const std::optional<std::filesystem::path> tmuxProgram = findInPath("tmux");
    if (!tmuxProgram) {
        throw std::runtime_error("tmux is not on the PATH");
    }
    tmuxProgram_ = *tmuxProgram;

    // The server's socket lives in this directory, and a socket's path must be short.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    // A base of 60 characters, 21 for "/kazootron-e2e-XXXXXX" and 10 for "/tmux.sock" make 91,
    // within the 108 bytes Linux gives a socket's path.
    if (base.string().size() > 60) {
        base = "/tmp";
    }
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real name
    // afterwards.
    std::string pattern = base / "kazootron-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::string("cannot make a temporary directory: ") +
                                 std::strerror(errno));
    }
    directory_ = pattern;
    try {
        const std::string environment = environmentScript(directory_, options.environment);
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before tmux starts a shell on it.
        std::ofstream(directory_ / "run.sh")
            << (options.interactiveShell
                    ? interactiveScript(environment)
                    : programScript(environment, options.commandBefore, commandLine()));
        // Set before the command runs, so that a server left by a command that failed halfway is
        // killed too.
        serverStarted_ = true;
        // The ";" words separate tmux commands, so a single call creates the session, keeps its
        // pane after its process exits and starts recording. The pane's shell meanwhile waits for
        // the recording file.
        const CommandResult started =
            tmux({"new-session", "-d",
                  "-s",          kSessionName,
                  "-x",          std::to_string(columns_),
                  "-y",          std::to_string(rows_),
                  "/bin/sh",     (directory_ / "run.sh").string(),
                  ";",           "set-option",
                  "-g",          "remain-on-exit",
                  "on",          ";",
                  "pipe-pane",   "-t",
                  kSessionName,  "cat >> " + shellQuote((directory_ / kOutputFile).string())});
        if (started.status != 0) {
            throw std::runtime_error("tmux new-session failed: " + readFile(kTmuxErrorsFile));
        }
        // Lets the pane's shell go on. The script tests just for the file's existence, so it stays
        // empty.
        std::ofstream(directory_ / kRecordingFile).flush();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the server and the directory are
        // cleared away here.
        shutDown();
        throw;
    }
}

TmuxSession::~TmuxSession() {
    shutDown();
}

// The server goes first, while the socket used to reach it still exists. The error code keeps a
// failed removal from throwing out of the destructor.
void TmuxSession::shutDown() {
    if (serverStarted_) {
        serverStarted_ = false;
        tmux({"kill-server"});
    }
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

// Runs one tmux command to its end and gives its standard output and exit status, or -1 if it
// could not be started or was killed by a signal. "-S" picks this session's own server and "-f
// /dev/null" keeps the user's tmux configuration out.
TmuxSession::CommandResult TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {tmuxProgram_.string(), "-S",
                                      (directory_ / "tmux.sock").string(), "-f", "/dev/null"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, which must not change until the command has
    // been spawned.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = tmuxEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int output[2];
    // Close-on-exec keeps stray copies of the pipe out of other processes; one holding the write
    // end open would keep the read loop below from ending. The copy made onto standard output
    // loses the flag, so the command can write.
    if (pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string errors = (directory_ / kTmuxErrorsFile).string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, tmuxProgram_.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The test's own write end must be closed before reading, or the end of the output would not
    // show.
    close(output[1]);
    CommandResult result{-1, {}};
    if (spawned != 0) {
        close(output[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        // The output is drained before the wait for the child: a command with more output than the
        // pipe holds would otherwise block, and both sides would wait for each other.
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count > 0) {
            result.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void TmuxSession::type(std::string_view text) {
    // "-l" sends the text as characters, so "Enter" is five letters and not the key; "--" lets the
    // text begin with a dash.
    tmux({"send-keys", "-t", kSessionName, "-l", "--", std::string(text)});
}

void TmuxSession::pressEnter() {
    tmux({"send-keys", "-t", kSessionName, "Enter"});
}

void TmuxSession::pressKey(std::string_view keyName) {
    tmux({"send-keys", "-t", kSessionName, std::string(keyName)});
}

// Each byte becomes a hexadecimal word for "-H": an escape and "[" are sent as 1b and 5b.
void TmuxSession::sendBytes(std::string_view bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", kSessionName, "-H"};
    for (const char byte : bytes) {
        char hex[3];
        // Without the cast, a byte such as e2 would be widened as a negative number where char is
        // signed, print as ffffffe2 and be cut to "ff".
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
        arguments.emplace_back(hex);
    }
    tmux(arguments);
}

// The new size is kept because capture() parses the picture by it.
void TmuxSession::resize(int columns, int rows) {
    tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y",
          std::to_string(rows)});
    columns_ = columns;
    rows_ = rows;
}

// The words after the small script become its $0 and $@, so the program and its arguments reach
// exec without being quoted a second time. The pid file's name is relative, so the line must be
// run in the session's directory.
std::string TmuxSession::commandLine() const {
    // A small shell notes its own process id and then becomes the program, so the id noted is
    // the program's.
    std::string line = std::string("sh -c 'echo $$ > ") + kProgramPidFile + ".part && mv " +
                       kProgramPidFile + ".part " + kProgramPidFile + " && exec \"$0\" \"$@\"' " +
                       shellQuote(program_.string());
    for (const std::string& argument : arguments_) {
        line += " " + shellQuote(argument);
    }
    return line;
}

std::string TmuxSession::wrappedCommandLine() const {
    // The "; true" gives the outer shell something left to do, so it cannot simply become the
    // command. It also makes the wrapper's own exit status 0, whatever the program's was.
    return "sh -c " + shellQuote(commandLine() + "; true");
}

std::optional<pid_t> TmuxSession::programPid(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string pid = readFile(kProgramPidFile);
        if (!pid.empty()) {
            return static_cast<pid_t>(std::stol(pid));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

void TmuxSession::signalProgram(int signalNumber) const {
    const std::optional<pid_t> pid = programPid();
    if (!pid) {
        throw std::runtime_error("the program never started");
    }
    kill(*pid, signalNumber);
}

// The session has this one pane, so capture() throws afterwards; the files can still be read.
void TmuxSession::killPane() {
    tmux({"kill-pane", "-t", kSessionName});
}

// Prompts count from the start of the session, so waiting for one command means asking for one
// more than were there before. With "0" and "3" on file, a count of 2 gives {0, 3}: the first
// prompt, then a command that exited with 3.
std::optional<std::vector<int>> TmuxSession::waitForShellPrompts(
    std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::istringstream lines(readFile(kShellPromptsFile));
        std::vector<int> statuses;
        for (std::string line; std::getline(lines, line);) {
            statuses.push_back(std::stoi(line));
        }
        if (statuses.size() >= count) {
            return statuses;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string TmuxSession::shellTerminalModes() const {
    return readFile(kShellModesFile);
}

std::string TmuxSession::shellTerminalSettings() const {
    return readFile(kShellSettingsFile);
}

CapturedScreen TmuxSession::capture() const {
    // "-e" keeps the colours as escape sequences and "-N" the spaces at the ends of lines, which
    // may have a background colour to check.
    const CommandResult captured = tmux({"capture-pane", "-p", "-e", "-N", "-t", kSessionName});
    if (captured.status != 0) {
        throw std::runtime_error("tmux capture-pane failed: " + readFile(kTmuxErrorsFile));
    }
    return CapturedScreen::parse(captured.output, rows_, columns_);
}

TmuxSession::WaitResult TmuxSession::waitFor(
    const std::function<bool(const CapturedScreen&)>& condition,
    std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The picture returned is the very one the condition was tested on, not a later capture.
        CapturedScreen screen = capture();
        if (condition(screen)) {
            return {true, std::move(screen)};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {false, std::move(screen)};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

TmuxSession::WaitResult TmuxSession::waitForText(std::string_view text, int row, int column,
                                                 std::chrono::milliseconds timeout) const {
    // The length is counted in cells, not bytes, because one UTF-8 glyph may take several bytes.
    const int cells = cellCount(text);
    return waitFor(
        [&](const CapturedScreen& screen) {
            return row == 0 ? screen.contains(text) : screen.text(row, column, cells) == text;
        },
        timeout);
}

// Works without an interactive shell, whose script does not write this file. A program killed by a
// signal gives 128 plus its number, as the shell reports it: 137 for SIGKILL.
std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string status = readFile(kExitStatusFile);
        if (!status.empty()) {
            return std::stoi(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string TmuxSession::terminalModesBefore() const {
    return readFile(kModesBeforeFile);
}
std::string TmuxSession::terminalModesAfter() const {
    return readFile(kModesAfterFile);
}
std::string TmuxSession::terminalSettingsAfter() const {
    return readFile(kSettingsAfterFile);
}

std::string TmuxSession::paneFormat(std::string_view format) const {
    std::string output =
        tmux({"display-message", "-p", "-t", kSessionName, std::string(format)}).output;
    // tmux ends its answer with a line break, which would spoil the comparison in
    // waitForPaneFormat.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    return output;
}

std::string TmuxSession::waitForPaneFormat(std::string_view format, std::string_view wanted,
                                           std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string expanded = paneFormat(format);
        // Gives the last expansion on a timeout too, so the caller has to compare it with what was
        // wanted.
        if (expanded == wanted || std::chrono::steady_clock::now() >= deadline) {
            return expanded;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// The bytes pass through a separate cat, so the file may lag a little behind the screen.
std::string TmuxSession::recordedOutput() const {
    return readFile(kOutputFile);
}

// A file that does not exist yet reads as empty, which the polling waits take to mean "not yet".
std::string TmuxSession::readFile(const char* name) const {
    std::ifstream file(directory_ / name);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace testsupport
