#include "platform/posix/terminal_ending_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <set>
#include <string>

namespace platform {
namespace {

// Whether a child that raises `signalNumber` with its default action dies of it.
bool endsTheProgramByDefault(int signalNumber) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(signalNumber, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signalNumber);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signalNumber);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

std::string nameOf(int signalNumber) {
    return std::to_string(signalNumber) + " (" + strsignal(signalNumber) + ")";
}

std::set<int> terminalEndingSignals() {
    std::set<int> listed;
    forEachTerminalEndingSignal([&](int signalNumber) { listed.insert(signalNumber); });
    return listed;
}

// Every signal the system would end the program with is caught, and nothing else is: a
// signal missed leaves the terminal raw, and one caught by mistake (a stop, a resize) ends a
// game that should go on. SIGKILL cannot be caught; SIGXFSZ is ignored, for the recording.
TEST(TerminalEndingSignals, AreExactlyThoseWhoseDefaultEndsTheProgram) {
    const std::set<int> listed = terminalEndingSignals();
    for (int signalNumber = 1; signalNumber <= SIGRTMAX; ++signalNumber) {
        if (signalNumber == SIGKILL || signalNumber == SIGSTOP || signalNumber == SIGXFSZ) {
            continue;
        }
        if (signalNumber > SIGSYS && signalNumber < SIGRTMIN) {
            continue;  // kept by the C library for its own threads, never sent to the game
        }
        EXPECT_EQ(listed.contains(signalNumber), endsTheProgramByDefault(signalNumber))
            << nameOf(signalNumber);
    }
    EXPECT_FALSE(listed.contains(SIGXFSZ));
    EXPECT_TRUE(listed.contains(SIGRTMIN));
    EXPECT_TRUE(listed.contains(SIGRTMAX));
}

// The sound threads block everything sent to the game, so that it reaches the thread that
// draws, and none of the faults, which must end a thread at fault through the handler.
TEST(TerminalEndingSignals, SoundThreadsBlockWhatIsSentAndNoFault) {
    const sigset_t blocked = signalsForTheGameThread();
    for (const int signalNumber : terminalEndingSignals()) {
        const bool fault = std::ranges::find(kFaultSignals, signalNumber) != kFaultSignals.end();
        EXPECT_EQ(sigismember(&blocked, signalNumber) == 1, !fault) << nameOf(signalNumber);
    }
    for (const int signalNumber : {SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN, SIGTTOU}) {
        EXPECT_EQ(sigismember(&blocked, signalNumber), 1) << nameOf(signalNumber);
    }
}

}  // namespace
}  // namespace platform
