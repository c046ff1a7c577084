/*
 * Runs a program, or a function in a forked child, on a pseudo-terminal and plays the person in
 * front of it: reads the output, types keys and collects the child at its end. Spawning is a fork
 * whose body executes the program. The reading loops and the final wait all go through readFor,
 * which gathers the output, counts its bytes and remembers when the terminal has closed. A child
 * is collected once, by finish or else by the destructor.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/process_state.h"

namespace testsupport {
namespace {

// Output stopped this long, with the program waiting on its input, is a program waiting for a
// key.
constexpr int kQuietMs = 30;

winsize gameSize() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    return size;
}

}  // namespace

PseudoTerminal openPseudoTerminal() {
    PseudoTerminal terminal;
    terminal.far = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.far < 0 || grantpt(terminal.far) != 0 || unlockpt(terminal.far) != 0) {
        if (terminal.far >= 0) {
            close(terminal.far);
        }
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname answers in a buffer of its own that a later call may overwrite; the assignment
    // copies it at once. The near end is not opened here, and the caller has to close the far one.
    terminal.nearPath = ptsname(terminal.far);
    return terminal;
}

platform::Nanoseconds monotonicNow() {
    timespec reading{};
    clock_gettime(CLOCK_MONOTONIC, &reading);
    return static_cast<platform::Nanoseconds>(reading.tv_sec) * platform::kNanosecondsPerSecond +
           reading.tv_nsec;
}

std::optional<PtySession> PtySession::spawn(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& environment) {
    return fork([&]() -> int {
        setenv("TERM", "xterm-256color", 1);
        for (const std::string& entry : environment) {
            // putenv keeps the pointer itself, so each entry needs a copy that stays. TERM is set
            // first, so an entry may replace it.
            putenv(strdup(entry.c_str()));
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed: a program that cannot be started shows as exit status 127,
        // not as an empty session.
        return 127;
    });
}

std::optional<PtySession> PtySession::fork(const std::function<int()>& body) {
    winsize size = gameSize();
    int master = -1;
    // Text still buffered would be copied into the child and could come out a second time, on the
    // terminal.
    std::fflush(stdout);
    const platform::Nanoseconds startedAt = monotonicNow();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        // Leaves without running the exit handlers inherited from the test or flushing stdio, so a
        // body that prints through stdio must flush it itself.
        _exit(body());
    }
    return PtySession(pid, master, startedAt);
}

PtySession::PtySession(PtySession&& other) noexcept
    : pid_(other.pid_),
      master_(other.master_),
      startedAt_(other.startedAt_),
      bytesRead_(other.bytesRead_),
      output_(std::move(other.output_)),
      closed_(other.closed_),
      reaped_(other.reaped_) {
    // Leaves the moved-from session nothing to kill or close in its destructor.
    other.pid_ = -1;
    other.master_ = -1;
}

PtySession::~PtySession() {
    // Once collected, the pid may belong to another process, so it must not be signalled again.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

bool PtySession::readFor(int timeoutMs) {
    if (closed_) {
        return false;
    }
    pollfd source{master_, POLLIN, 0};
    // True means only that the terminal is still open: a timeout gives it too. Callers that need
    // to know whether anything came compare bytesRead_.
    if (poll(&source, 1, timeoutMs) <= 0) {
        return true;
    }
    char bytes[65536];
    const ssize_t count = read(master_, bytes, sizeof bytes);
    // Linux reports an error, not an end of file, at the far end once the near end is closed, so
    // both count as closed.
    if (count <= 0) {
        if (count < 0 && errno == EINTR) {
            return true;
        }
        closed_ = true;
        return false;
    }
    bytesRead_ += static_cast<std::uint64_t>(count);
    output_.append(bytes, static_cast<std::size_t>(count));
    return true;
}

// Searches everything since the last clearOutput, so clear it before waiting for a prompt that has
// appeared earlier.
bool PtySession::readUntil(std::string_view text, int timeoutMs) {
    const platform::Nanoseconds deadline = monotonicNow() + timeoutMs * 1'000'000LL;
    while (output_.find(text) == std::string::npos) {
        const int leftMs = static_cast<int>((deadline - monotonicNow()) / 1'000'000);
        if (leftMs <= 0 || !readFor(std::min(leftMs, 100))) {
            return false;
        }
    }
    return true;
}

bool PtySession::readUntilWaiting(int timeoutMs) {
    const platform::Nanoseconds deadline = monotonicNow() + timeoutMs * 1'000'000LL;
    platform::Nanoseconds lastByteAt = monotonicNow();
    while (monotonicNow() < deadline) {
        const std::uint64_t before = bytesRead_;
        if (!readFor(5)) {
            return false;
        }
        const platform::Nanoseconds now = monotonicNow();
        if (bytesRead_ != before) {
            // Quiet alone could be a pause or a long calculation, and waiting alone could leave
            // output unread, so both are asked for. The quiet is counted from the call at the
            // earliest: with the last byte at 100 ms, the answer can come from 130 ms on.
            lastByteAt = now;
        } else if (now - lastByteAt >= kQuietMs * 1'000'000LL && waitingForInput()) {
            return true;
        }
    }
    return false;
}

void PtySession::type(std::string_view keys) {
    while (!keys.empty()) {
        // A write may take only part of the keys; the loop sends the rest.
        const ssize_t count = write(master_, keys.data(), keys.size());
        if (count <= 0) {
            return;
        }
        keys.remove_prefix(static_cast<std::size_t>(count));
    }
}

bool PtySession::waitingForInput() const {
    return waitsForInput(pid_);
}

// Call it once at most: the child is collected on either way out, and its pid is then free for
// reuse.
bool PtySession::finish(int timeoutMs, rusage& usage, int& status) {
    const platform::Nanoseconds deadline = monotonicNow() + timeoutMs * 1'000'000LL;
    for (;;) {
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) {
            reaped_ = true;
            return true;
        }
        if (monotonicNow() >= deadline) {
            kill(pid_, SIGKILL);
            // Without WNOHANG, this blocks until the kill has taken effect, so `usage` and
            // `status` are filled in here too.
            wait4(pid_, &status, 0, &usage);
            reaped_ = true;
            return false;
        }
        // Keep draining, so that the program never blocks on a full terminal.
        if (!readFor(5)) {
            // A closed terminal makes readFor return at once, so this sleep keeps the loop from
            // spinning until the program ends.
            usleep(1000);
        }
    }
}

}  // namespace testsupport
