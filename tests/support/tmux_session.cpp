#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kSessionName = "kazootron";
constexpr std::chrono::milliseconds kPollInterval{20};

// The files the wrapping shell leaves in the session's directory.
constexpr const char* kModesBeforeFile = "stty-before.g";
constexpr const char* kModesAfterFile = "stty-after.g";
constexpr const char* kSettingsAfterFile = "stty-after.a";
constexpr const char* kExitStatusFile = "exit-status";
constexpr const char* kTmuxErrorsFile = "tmux-errors.log";

std::optional<std::filesystem::path> findInPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::filesystem::path candidate =
            std::filesystem::path(directory.empty() ? "." : directory) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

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
        if (variable.starts_with("TMUX=") || variable.starts_with("TMUX_PANE=") ||
            variable.starts_with("LANG=") || variable.starts_with("LC_")) {
            continue;
        }
        result.emplace_back(variable);
    }
    result.emplace_back("LANG=C.UTF-8");
    return result;
}

// The shell the game runs in. It notes the terminal modes around the game and the game's
// exit status, then keeps the pane open so that the game's last picture can be read.
std::string wrapperScript(const std::filesystem::path& directory,
                          const std::filesystem::path& program) {
    std::ostringstream script;
    script << "cd " << shellQuote(directory.string()) << " || exit 1\n"
           << "export LANG=C.UTF-8\n"
           << "unset LC_ALL LC_CTYPE\n"
           << "if infocmp tmux-256color >/dev/null 2>&1; then TERM=tmux-256color; "
              "else TERM=xterm-256color; fi\n"
           << "export TERM\n"
           // A sound driver that always opens, so no "no sound" line follows the last picture.
           << "export SDL_AUDIODRIVER=\"${SDL_AUDIODRIVER:-dummy}\"\n"
           << "stty -g > " << kModesBeforeFile << "\n"
           << shellQuote(program.string()) << "\n"
           << "status=$?\n"
           << "stty -a > " << kSettingsAfterFile << "\n"
           << "stty -g > " << kModesAfterFile << "\n"
           << "echo \"$status\" > " << kExitStatusFile << ".part && mv " << kExitStatusFile
           << ".part " << kExitStatusFile << "\n"
           << "exec sleep 600\n";
    return script.str();
}

std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

int countCells(std::string_view text) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size(); i += utf8Length(static_cast<unsigned char>(text[i]))) {
        ++cells;
    }
    return cells;
}

// One SGR parameter with its colon-separated sub-parameters ("38:5:127" is one parameter).
using SgrParameter = std::vector<int>;

std::vector<SgrParameter> splitSgr(std::string_view parameters) {
    std::vector<SgrParameter> result;
    SgrParameter current{0};
    for (const char c : parameters) {
        if (c >= '0' && c <= '9') {
            current.back() = current.back() * 10 + (c - '0');
        } else if (c == ':') {
            current.push_back(0);
        } else if (c == ';') {
            result.push_back(current);
            current = {0};
        }
    }
    result.push_back(current);
    return result;
}

// Reads an extended colour (after 38 or 48) from its sub-parameters or, in the semicolon
// form, from the parameters that follow; advances `index` past what it used.
int extendedColour(const std::vector<SgrParameter>& parameters, std::size_t& index) {
    std::vector<int> values;
    if (parameters[index].size() > 1) {
        values.assign(parameters[index].begin() + 1, parameters[index].end());
    } else {
        const std::size_t wanted =
            index + 1 < parameters.size() && parameters[index + 1][0] == 2 ? 4 : 2;
        for (std::size_t k = 1; k <= wanted && index + 1 < parameters.size(); ++k) {
            values.push_back(parameters[++index][0]);
        }
    }
    if (values.size() >= 2 && values[0] == 5) {
        return values[1];
    }
    if (values.size() >= 4 && values[0] == 2) {
        const std::size_t first = values.size() - 3;
        return kTrueColour | (values[first] << 16) | (values[first + 1] << 8) | values[first + 2];
    }
    return kDefaultColour;
}

void applySgr(TerminalCell& pen, std::string_view parameterText) {
    const std::vector<SgrParameter> parameters = splitSgr(parameterText);
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const int code = parameters[index][0];
        if (code == 0) {
            pen = TerminalCell{};
        } else if (code == 1) {
            pen.bold = true;
        } else if (code == 22) {
            pen.bold = false;
        } else if (code == 5 || code == 6) {
            pen.blink = true;
        } else if (code == 25) {
            pen.blink = false;
        } else if (code >= 30 && code <= 37) {
            pen.foreground = code - 30;
        } else if (code >= 90 && code <= 97) {
            pen.foreground = code - 90 + 8;
        } else if (code == 39) {
            pen.foreground = kDefaultColour;
        } else if (code >= 40 && code <= 47) {
            pen.background = code - 40;
        } else if (code >= 100 && code <= 107) {
            pen.background = code - 100 + 8;
        } else if (code == 49) {
            pen.background = kDefaultColour;
        } else if (code == 38) {
            pen.foreground = extendedColour(parameters, index);
        } else if (code == 48) {
            pen.background = extendedColour(parameters, index);
        }
    }
}

}  // namespace

CapturedScreen::CapturedScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

TerminalCell& CapturedScreen::at(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

const TerminalCell& CapturedScreen::cell(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) {
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    }
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

CapturedScreen CapturedScreen::parse(std::string_view captured, int rows, int columns) {
    CapturedScreen screen(rows, columns);
    // tmux carries the pen from one line to the next, so the state does too.
    TerminalCell pen;
    int row = 1;
    int column = 1;
    std::size_t i = 0;
    while (i < captured.size()) {
        const auto byte = static_cast<unsigned char>(captured[i]);
        if (byte == 0x1B) {
            if (i + 1 < captured.size() && captured[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < captured.size() && (captured[end] < 0x40 || captured[end] > 0x7E)) {
                    ++end;
                }
                if (end < captured.size() && captured[end] == 'm') {
                    applySgr(pen, captured.substr(i + 2, end - i - 2));
                }
                i = end + 1;
            } else if (i + 1 < captured.size() && captured[i + 1] == ']') {
                // An operating system command runs to a bell or a string terminator.
                std::size_t end = i + 2;
                while (end < captured.size() && captured[end] != '\a' &&
                       !(captured[end] == 0x1B && end + 1 < captured.size() &&
                         captured[end + 1] == '\\')) {
                    ++end;
                }
                i = end + (end < captured.size() && captured[end] == 0x1B ? 2 : 1);
            } else {
                // Any other escape: intermediate bytes, then one final byte.
                std::size_t end = i + 1;
                while (end < captured.size() && captured[end] >= 0x20 && captured[end] <= 0x2F) {
                    ++end;
                }
                i = end + 1;
            }
            continue;
        }
        if (byte == '\n') {
            ++row;
            column = 1;
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            ++i;
            continue;
        }
        const std::size_t length = std::min(utf8Length(byte), captured.size() - i);
        if (row <= rows && column <= columns) {
            TerminalCell& cell = screen.at(row, column);
            cell = pen;
            cell.glyph = std::string(captured.substr(i, length));
        }
        ++column;
        i += length;
    }
    return screen;
}

std::string CapturedScreen::text(int row, int column, int length) const {
    std::string result;
    for (int c = column; c < column + length && c <= columns_; ++c) {
        result += cell(row, c).glyph;
    }
    return result;
}

std::string CapturedScreen::rowText(int row) const {
    return text(row, 1, columns_);
}

bool CapturedScreen::contains(std::string_view wanted) const {
    for (int row = 1; row <= rows_; ++row) {
        if (rowText(row).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string CapturedScreen::dump() const {
    std::ostringstream out;
    for (int row = 1; row <= rows_; ++row) {
        out << (row < 10 ? " " : "") << row << "|" << rowText(row) << "|\n";
    }
    return out.str();
}

bool TmuxSession::tmuxAvailable() {
    return findInPath("tmux").has_value();
}

TmuxSession::TmuxSession(const std::filesystem::path& program, int columns, int rows)
    : columns_(columns), rows_(rows) {
    const std::optional<std::filesystem::path> tmuxProgram = findInPath("tmux");
    if (!tmuxProgram) {
        throw std::runtime_error("tmux is not on the PATH");
    }
    tmuxProgram_ = *tmuxProgram;

    // The server's socket lives in this directory, and a socket's path must be short.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (base.string().size() > 60) {
        base = "/tmp";
    }
    std::string pattern = base / "kazootron-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::string("cannot make a temporary directory: ") +
                                 std::strerror(errno));
    }
    directory_ = pattern;
    try {
        std::ofstream(directory_ / "run.sh")
            << wrapperScript(directory_, std::filesystem::absolute(program));
        serverStarted_ = true;
        const CommandResult started =
            tmux({"new-session", "-d", "-s", kSessionName, "-x", std::to_string(columns_), "-y",
                  std::to_string(rows_), "/bin/sh", (directory_ / "run.sh").string(), ";",
                  "set-option", "-g", "remain-on-exit", "on"});
        if (started.status != 0) {
            throw std::runtime_error("tmux new-session failed: " + readFile(kTmuxErrorsFile));
        }
    } catch (...) {
        shutDown();
        throw;
    }
}

TmuxSession::~TmuxSession() {
    shutDown();
}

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

TmuxSession::CommandResult TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {tmuxProgram_.string(), "-S",
                                      (directory_ / "tmux.sock").string(), "-f", "/dev/null"};
    words.insert(words.end(), arguments.begin(), arguments.end());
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
    close(output[1]);
    CommandResult result{-1, {}};
    if (spawned != 0) {
        close(output[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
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
    tmux({"send-keys", "-t", kSessionName, "-l", "--", std::string(text)});
}

void TmuxSession::pressEnter() {
    tmux({"send-keys", "-t", kSessionName, "Enter"});
}

void TmuxSession::pressKey(std::string_view keyName) {
    tmux({"send-keys", "-t", kSessionName, std::string(keyName)});
}

CapturedScreen TmuxSession::capture() const {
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
    const int cells = countCells(text);
    return waitFor(
        [&](const CapturedScreen& screen) {
            return row == 0 ? screen.contains(text) : screen.text(row, column, cells) == text;
        },
        timeout);
}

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
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    return output;
}

std::string TmuxSession::readFile(const char* name) const {
    std::ifstream file(directory_ / name);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace testsupport
