#include "platform/posix/terminal_ending_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <set>
#include <string>

namespace platform {
namespace {

// What a child that raises `signalNumber` with its default action does: dies of it, or lives
// on; or nothing, where the system refuses to raise it at all (qemu-user keeps the last two
// real-time signals for itself and refuses them to the program it runs).
enum class DefaultAction { endsTheProgram, letsItGoOn, refused };

DefaultAction defaultActionOf(int signalNumber) {
    constexpr int kRefusedStatus = 3;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(signalNumber, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signalNumber);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        _exit(raise(signalNumber) == 0 ? 0 : kRefusedStatus);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return DefaultAction::letsItGoOn;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kRefusedStatus) {
        return DefaultAction::refused;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber ? DefaultAction::endsTheProgram
                                                                   : DefaultAction::letsItGoOn;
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
        const DefaultAction action = defaultActionOf(signalNumber);
        if (action == DefaultAction::refused) {
            // Never sent to the game either: whether it is caught makes no difference.
            std::cout << "not raised here, refused by the system: " << nameOf(signalNumber) << "\n";
            continue;
        }
        EXPECT_EQ(listed.contains(signalNumber), action == DefaultAction::endsTheProgram)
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
