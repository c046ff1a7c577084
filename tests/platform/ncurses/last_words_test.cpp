// A signal that ends the game gives the terminal back, then says the words the game had ready
// (a recording that stopped, no sound), and still dies of that signal, so that the shell
// reports it as usual.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>

#include "platform/ncurses/terminal_restore.h"

namespace {

struct LastWordsCase {
    const char* name;
    int signalNumber;
    std::string earlierWords;  // set first, then replaced
    std::string words;
};

void PrintTo(const LastWordsCase& c, std::ostream* out) {
    *out << c.name;
}

struct Death {
    int signalNumber = 0;  // 0: it did not die of a signal
    std::string said;      // on standard error
};

// A child process with the game's signal handlers and these words ready, sent the signal.
Death deathBy(const LastWordsCase& c) {
    int errors[2];
    if (pipe(errors) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, STDIN_FILENO);
        dup2(nowhere, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        // As a shell leaves them for the programs it starts, whatever the test was given.
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            signal(signalNumber, SIG_DFL);
        }
        platform::installSignalHandlers();
        platform::setLastWords(c.earlierWords);
        platform::setLastWords(c.words);
        raise(c.signalNumber);
        _exit(0);
    }
    close(errors[1]);
    Death death;
    char buffer[256];
    for (ssize_t count; (count = read(errors[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0) {
            break;
        }
        death.said.append(buffer, static_cast<std::size_t>(count));
    }
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    death.signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return death;
}

class LastWords : public ::testing::TestWithParam<LastWordsCase> {};

TEST_P(LastWords, AreSaidOnceAndTheSignalStillEndsTheProgram) {
    const LastWordsCase& c = GetParam();
    const Death death = deathBy(c);
    EXPECT_EQ(death.signalNumber, c.signalNumber);
    EXPECT_EQ(death.said, c.words);
}

const std::string kBoth =
    "kazootron: duel.kzr:3: the recording stopped here: No space left on device\n"
    "kazootron: no sound: no audio device\n";

INSTANTIATE_TEST_SUITE_P(
    Signals, LastWords,
    ::testing::Values(LastWordsCase{"CtrlC", SIGINT, "kazootron: no sound: x\n", kBoth},
                      LastWordsCase{"Terminate", SIGTERM, "", kBoth},
                      LastWordsCase{"HangUp", SIGHUP, "", kBoth},
                      LastWordsCase{"NothingToSay", SIGINT, kBoth, ""}),
    [](const ::testing::TestParamInfo<LastWordsCase>& testInfo) { return testInfo.param.name; });

}  // namespace
