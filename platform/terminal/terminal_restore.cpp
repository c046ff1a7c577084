/*
 * Saves the terminal's modes and puts them back on the way out, also from inside a fatal signal's
 * handler. Suspend, continue and resize take another path: their handlers set a flag and write a
 * byte to a pipe, and takePendingSignals later collects the flags outside any handler. The state
 * is kept at file level because a signal handler is passed no context. The modes have to be saved
 * before anything changes them.
 */
#include "platform/terminal/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

termios savedModes{};
// Stays 0 when standard input is no terminal, so a restore does not apply the zeroed modes.
volatile sig_atomic_t haveSavedModes = 0;
int savedStandardError = -1;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t suspendPending = 0;
volatile sig_atomic_t resizePending = 0;

// Colours and attributes off, cursor shown.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";

void onFatalSignal(int signalNumber) {
    restoreTerminalModes();
    // The cursor may be anywhere in the picture: what the shell says next goes on the row
    // below it, which the game never writes.
    constexpr char kBelowThePicture[] = "\x1b[25;1H";
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, kBelowThePicture, sizeof kBelowThePicture - 1);
    // The signal is blocked while its own handler runs, so the raised one is delivered on return
    // and meets the default action.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void wakeTheGame() {
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const char byte = 1;
    // The pipe does not block: when it is full the byte is dropped, but it is readable already, so
    // the wake-up still happens.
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

void restoreTerminalModes() {
    if (savedStandardError >= 0) {
        dup2(savedStandardError, STDERR_FILENO);
    }
    if (haveSavedModes) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
    }
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
}

void silenceStandardError() {
    // A second call would otherwise save the null device as the standard error to restore.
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
    for (const int signalNumber :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        install(signalNumber, onFatalSignal, SA_RESETHAND);
    }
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
    // Emptied before the flags are read: a signal landing in between leaves its byte, and the next
    // wait at worst wakes for nothing. The other order could swallow the byte of a flag not yet
    // seen.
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
