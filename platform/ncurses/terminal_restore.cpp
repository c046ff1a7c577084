#include "platform/ncurses/terminal_restore.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/ncurses/terminal_output.h"
#include "platform/posix/signals_blocked.h"
#include "platform/posix/terminal_ending_signals.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

termios savedModes{};
volatile sig_atomic_t haveSavedModes = 0;
int savedStandardError = -1;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t suspendPending = 0;
volatile sig_atomic_t resizePending = 0;

// A text that a signal handler may read at any moment: it reads only the copy in use, while a
// new text is written into the other copy, and the switch from one to the other is a single
// store. Texts longer than `Room` are cut to it.
template <std::size_t Room>
class SignalSafeText {
  public:
    void set(std::string_view text) {
        const int next = inUse_ == 0 ? 1 : 0;
        Copy& prepared = copies_[next];
        prepared.length = std::min(text.size(), Room);
        std::copy_n(text.data(), prepared.length, prepared.bytes);
        inUse_ = next;
    }
    bool isSet() const { return inUse_ >= 0; }
    // The text in use; empty until one is set.
    std::string_view get() const {
        const int inUse = inUse_;
        if (inUse < 0) {
            return {};
        }
        return {copies_[inUse].bytes, copies_[inUse].length};
    }

  private:
    struct Copy {
        char bytes[Room];
        std::size_t length;
    };
    Copy copies_[2] = {{{}, 0}, {{}, 0}};
    volatile sig_atomic_t inUse_ = -1;
};

// The cursor kept where it is across the scroll region's reset (which homes it), colours and
// attributes off, cursor shown.
constexpr char kAnsiReset[] = "\0337\033[r\0338\033[0m\033[?25h";
SignalSafeText<256> terminalReset;
SignalSafeText<8192> lastWords;

void sayLastWords() {
    (void)writeAll(STDERR_FILENO, lastWords.get());
}

std::string_view currentReset() {
    return terminalReset.isSet() ? terminalReset.get()
                                 : std::string_view(kAnsiReset, sizeof kAnsiReset - 1);
}

// A give-back blocks SIGTTOU while it runs, so that touching the terminal from the background
// neither stops the program nor fails: the kernel stops a process for that only when it does
// not block SIGTTOU.
void restore(bool placeCursorBelowThePicture) {
    const SignalsBlocked backgroundStopsBlocked({SIGTTOU});
    if (savedStandardError >= 0) {
        dup2(savedStandardError, STDERR_FILENO);
    }
    const bool inForeground = terminalInForeground();
    if (inForeground && haveSavedModes) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
    }
    writeToTerminal(currentReset());
    // In the background the cursor is the shell's, wherever it has put it.
    if (inForeground && placeCursorBelowThePicture) {
        // The cursor may be anywhere in the picture: what the shell says next goes on the row
        // below it, which the game never writes. A replay's state line under the picture, or
        // over its last row on a short terminal, goes first.
        writeToTerminal("\x1b[26;1H\x1b[J\x1b[25;1H");
    }
}

void onFatalSignal(int signalNumber) {
    restore(true);
    {
        // Said from the background too (a stopped game killed), where the terminal may stop a
        // writer that does not block SIGTTOU: the program is on its way out.
        const SignalsBlocked backgroundStopsBlocked({SIGTTOU});
        sayLastWords();
    }
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void wakeTheGame() {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void onSuspend(int) {
    suspendPending = 1;
    wakeTheGame();
}

void onResize(int) {
    resizePending = 1;
    wakeTheGame();
}

// The signals that were ignored when the program started, as `nohup` or a shell's background
// job leave some: the program was asked not to die of them, and does not.
struct IgnoredAtStart {
    bool noted = false;
    sigset_t signals{};
};
IgnoredAtStart ignoredAtStart;

void noteIgnoredSignals() {
    if (ignoredAtStart.noted) {
        return;
    }
    ignoredAtStart.noted = true;
    sigemptyset(&ignoredAtStart.signals);
    forEachTerminalEndingSignal([](int signalNumber) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            sigaddset(&ignoredAtStart.signals, signalNumber);
        }
    });
}

void install(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void saveTerminalModes() {
    if (tcgetattr(STDIN_FILENO, &savedModes) == 0) {
        haveSavedModes = 1;
    }
}

void turnOffFlowControl() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
        return;
    }
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void setTerminalReset(std::string_view resetSequence) {
    terminalReset.set(resetSequence);
}

void setLastWords(std::string_view text) {
    lastWords.set(text);
}

void restoreTerminalModes() {
    restore(false);
}

bool terminalInForeground() {
    const pid_t owner = tcgetpgrp(STDIN_FILENO);
    return owner < 0 || owner == getpgrp();
}

void giveTerminalBack(const std::function<void()>& leaveScreen) {
    const SignalsBlocked backgroundStopsBlocked({SIGTTOU});
    if (terminalInForeground()) {
        leaveScreen();
    }
    restoreTerminalModes();
}

void stopUntilContinued(const std::function<void()>& giveBack) {
    // The stop is made pending first, while blocked, and only then is the terminal given back.
    // A wrapper shell stopped by the same Ctrl-Z lets its own shell take the terminal and take
    // a `fg` at once; the continue that `fg` sends then discards the pending stop, where a stop
    // raised after it would leave the game stopped with nobody to continue it.
    {
        const SignalsBlocked stopHeld({SIGTSTP});
        signal(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        giveBack();
        // Stops here, as the block lifts, if the stop is still pending, until continued.
    }
    installSignalHandlers();
}

void silenceStandardError() {
    if (savedStandardError >= 0) {
        return;
    }
    savedStandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 10);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedStandardError >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
}

void installSignalHandlers() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    noteIgnoredSignals();
    forEachTerminalEndingSignal([](int signalNumber) {
        if (sigismember(&ignoredAtStart.signals, signalNumber) != 1) {
            install(signalNumber, onFatalSignal, SA_RESETHAND);
        }
    });
    // A recording past the file size limit fails its write, and says so, instead.
    install(SIGXFSZ, SIG_IGN, 0);
    // No SA_RESTART: a wait in progress returns, so the game acts on the signal at once.
    install(SIGTSTP, onSuspend, 0);
    install(SIGWINCH, onResize, 0);
    install(SIGCONT, onResize, 0);
}

int signalWakeDescriptor() {
    return wakePipe[0];
}

PendingSignals takePendingSignals() {
    char drain[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    PendingSignals pending;
    pending.suspend = suspendPending != 0;
    pending.resize = resizePending != 0;
    suspendPending = 0;
    resizePending = 0;
    return pending;
}

}  // namespace platform
