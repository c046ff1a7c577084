/*
 * Starts one program with its standard streams joined to pipes, /dev/null or a pseudo-terminal,
 * and gathers what it writes and how it ends. The child's descriptor changes are first listed as
 * spawn actions, then the child is started, the ends meant for it are closed here and the input is
 * written. From there a single loop alternates a non-blocking waitpid with a short poll, and
 * readInto moves arriving bytes into the result. The loop ends when the child has ended and its
 * outputs are finished, or when the deadline passes.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/pty_session.h"

// Handed to posix_spawn, so the child runs with the test's own environment.
extern char** environ;

namespace testsupport {
namespace {

// Does a single read of at most 4096 bytes, after poll has reported the descriptor, and leaves
// anything beyond that to the next round. EINTR and EAGAIN keep the source open for another try;
// end of file or another error clears `open`, which takes the source out of the polling.
void readInto(int descriptor, std::string& text, bool& open) {
    char buffer[4096];
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // A terminal's far end reads EIO once nothing holds the near end.
        open = false;
    }
}

}  // namespace

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, Stream standardInput,
                      Stream standardOutput, const std::string& input,
                      std::chrono::milliseconds timeout) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // -1 marks an end that was never opened; the closing loops and the test before writing the
    // input rely on it.
    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    PseudoTerminal terminal;
    if (standardInput == Stream::terminal || standardOutput == Stream::terminal) {
        terminal = openPseudoTerminal();
    }
    // Close-on-exec applies to the original descriptors only: the copies that dup2 makes in the
    // child stay open. Without it the child would also hold the write end of its own input pipe
    // and never see the end of its input.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);

    switch (standardInput) {
        case Stream::pipe:
            if (pipe2(inputPipe, O_CLOEXEC) != 0) {
                throw std::runtime_error("pipe failed");
            }
            posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
            break;
        case Stream::nullDevice:
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            break;
        case Stream::terminal:
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.nearPath.c_str(),
                                             O_RDWR | O_NOCTTY, 0);
            break;
    }
    switch (standardOutput) {
        case Stream::pipe:
            if (pipe2(outputPipe, O_CLOEXEC) != 0) {
                throw std::runtime_error("pipe failed");
            }
            posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
            break;
        case Stream::nullDevice:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            break;
        case Stream::terminal:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminal.nearPath.c_str(),
                                             O_RDWR | O_NOCTTY, 0);
            break;
    }

    // `words` owns the characters that `argv` points into, so it must stay unchanged until
    // posix_spawn has returned.
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the matching read end would never report end of file
    // and the loop below would run to its deadline.
    for (const int unused : {inputPipe[0], outputPipe[1], errorPipe[1]}) {
        if (unused >= 0) {
            close(unused);
        }
    }
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program.string());
    }
    if (inputPipe[1] >= 0) {
        // A program that ends without reading leaves the pipe with no reader.
        signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t written = write(inputPipe[1], input.data(), input.size());
        // This is what gives the program its end of input.
        close(inputPipe[1]);
    }

    ProgramRun run;
    const int outputSource = standardOutput == Stream::pipe       ? outputPipe[0]
                             : standardOutput == Stream::terminal ? terminal.far
                                                                  : -1;
    bool outputOpen = outputSource >= 0;
    bool errorOpen = true;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child's end alone is not enough, as its last bytes may still be waiting in a pipe.
    while (!ended || outputOpen || errorOpen) {
        if (!ended && waitpid(child, &status, WNOHANG) == child) {
            ended = true;
        }
        // A child still running here is killed and collected, and -1 leaves `exitStatus` empty.
        // One that had already ended keeps its real status; only the reading stops.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!ended) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ended = true;
                status = -1;
            }
            break;
        }
        // poll skips negative descriptors and reports no events for them. Its 10 ms limit lets the
        // loop return to waitpid and the deadline while nothing arrives.
        pollfd sources[2] = {{outputOpen ? outputSource : -1, POLLIN, 0},
                             {errorOpen ? errorPipe[0] : -1, POLLIN, 0}};
        const bool endedBeforePoll = ended;
        if (poll(sources, 2, 10) > 0) {
            if (sources[0].revents != 0) {
                readInto(outputSource, run.standardOutput, outputOpen);
            }
            if (sources[1].revents != 0) {
                readInto(errorPipe[0], run.standardError, errorOpen);
            }
        }
        if (endedBeforePoll && standardOutput == Stream::terminal && sources[0].revents == 0) {
            // The far end of a terminal stays open while the test holds it: once the program
            // has ended and nothing more is waiting there, all it wrote has been read.
            outputOpen = false;
        }
    }
    for (const int descriptor : {outputPipe[0], errorPipe[0], terminal.far}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    // Follows the shell's convention for signals: a program stopped by SIGTERM, number 15, gives
    // 143.
    if (status >= 0 && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (status >= 0 && WIFSIGNALED(status)) {
        run.exitStatus = 128 + WTERMSIG(status);
    }
    return run;
}

}  // namespace testsupport
