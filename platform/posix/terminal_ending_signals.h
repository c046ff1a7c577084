#pragma once

#include <signal.h>

#include <array>

namespace platform {

// The signals whose default action ends the program, in two kinds. Whichever of them arrives,
// the terminal must be given back before the program goes, so the terminal back end catches
// every one; the sound back end keeps the sent ones away from its own threads, so that they
// reach the game's thread, the one that draws.
//
// SIGXFSZ is not among them: the game ignores it, so that a recording that grows past the
// file size limit (`ulimit -f`) fails its write with EFBIG and the game reports it, and plays
// on, in place of dying halfway through a line.

// Raised by the program itself, on the thread at fault. Blocking these is pointless, and a
// fault raised while blocked ends the program at once, without its handler.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                             SIGTRAP, SIGABRT, SIGSYS};

// Sent from outside: by the terminal's keys, the shell, `kill`, a timer or a limit.
inline constexpr std::array kSentEndingSignals = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The terminal's job control: suspend, continue and resize, and the stops for touching the
// terminal from the background.
inline constexpr std::array kJobControlSignals = {SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN, SIGTTOU};

// Calls `visit` with each real-time signal the program may be sent, every one of which ends
// the program by default. Their numbers are known only as it runs.
template <typename Visit>
void forEachRealTimeSignal(Visit&& visit) {
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        visit(signalNumber);
    }
#endif
}

// Every signal that ends the program unless caught (SIGKILL, which cannot be, aside).
template <typename Visit>
void forEachTerminalEndingSignal(Visit&& visit) {
    for (const int signalNumber : kFaultSignals) {
        visit(signalNumber);
    }
    for (const int signalNumber : kSentEndingSignals) {
        visit(signalNumber);
    }
    forEachRealTimeSignal(visit);
}

// The signals a thread that does not draw keeps blocked: every sent ending signal, the
// real-time ones and job control.
inline sigset_t signalsForTheGameThread() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signalNumber : kSentEndingSignals) {
        sigaddset(&signals, signalNumber);
    }
    forEachRealTimeSignal([&](int signalNumber) { sigaddset(&signals, signalNumber); });
    for (const int signalNumber : kJobControlSignals) {
        sigaddset(&signals, signalNumber);
    }
    return signals;
}

}  // namespace platform
