#include "platform/terminal/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

termios savedModes{};
volatile sig_atomic_t haveSavedModes = 0;

// Colours and attributes off, cursor shown, on a fresh line.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h\r\n";

void onFatalSignal(int signalNumber) {
    restoreTerminalModes();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

void saveTerminalModes() {
    if (tcgetattr(STDIN_FILENO, &savedModes) == 0) {
        haveSavedModes = 1;
    }
}

void restoreTerminalModes() {
    if (haveSavedModes) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
    }
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
}

void installFatalSignalHandlers() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
                                   SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace platform
