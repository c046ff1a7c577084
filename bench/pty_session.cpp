/*
 * Runs a program on a pseudo-terminal, follows its output, types keys into it and samples its use
 * of the machine from /proc. Both ways to start one end in forkpty, and the session then owns the
 * child and the master side until it is destroyed. Output enters through readFor, which the other
 * waits call in short slices against a monotonic deadline. playWholeGame builds on these: it waits
 * until the game is blocked on input, clears the kept output, types, and waits again.
 */
#include "bench/pty_session.h"

#include <dirent.h>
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
#include <fstream>
#include <sstream>

namespace bench {
namespace {

constexpr int kQuietMs = 30;
constexpr int kGameTimeoutMs = 240'000;
// What the name and colour prompts end with; blanks may reach the terminal as cursor moves.
constexpr std::string_view kNamePrompt = "bean's";
constexpr std::string_view kColourPrompt = "colour";

std::string& binaryPath() {
    static std::string path;
    return path;
}

winsize gameSize() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    return size;
}

}  // namespace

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
            // putenv keeps the pointer it is given, so each entry gets a copy of its own, which
            // lasts until the exec replaces the child's memory. An entry for TERM overrides the
            // value set above.
            putenv(strdup(entry.c_str()));
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        return 127;
    });
}

std::optional<PtySession> PtySession::fork(const std::function<int()>& body) {
    winsize size = gameSize();
    int master = -1;
    // Text still buffered in stdout would be copied into the child, which could then print it on
    // the terminal.
    std::fflush(stdout);
    const platform::Nanoseconds startedAt = monotonicNow();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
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
    // The moved-from session must own nothing, or its destructor would kill the program and close
    // the terminal that this one has taken over.
    other.pid_ = -1;
    other.master_ = -1;
}

PtySession::~PtySession() {
    // Once the child is reaped its pid may belong to another process, so it must not be signalled.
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
    // Silence is not an end: true means that the terminal still counts as open, not that bytes
    // came, so readUntilWaiting compares bytesRead_ to tell.
    if (poll(&source, 1, timeoutMs) <= 0) {
        return true;
    }
    char bytes[65536];
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) {
        if (count < 0 && errno == EINTR) {
            return true;
        }
        // On Linux the read fails with EIO once the program's side is closed everywhere. From here
        // on each call returns false at once.
        closed_ = true;
        return false;
    }
    bytesRead_ += static_cast<std::uint64_t>(count);
    output_.append(bytes, static_cast<std::size_t>(count));
    return true;
}

bool PtySession::readUntil(std::string_view text, int timeoutMs) {
    const platform::Nanoseconds deadline = monotonicNow() + timeoutMs * 1'000'000LL;
    // The whole kept output is searched, so text split between two reads is found, and text that
    // is already there succeeds without reading.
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
        // Both tests are needed: silence alone may be a sleep or a computation, and a program
        // blocked in poll may have left bytes that are still to be read here. New bytes start the
        // 30 ms again.
        if (bytesRead_ != before) {
            lastByteAt = now;
        } else if (now - lastByteAt >= kQuietMs * 1'000'000LL && waitingForInput()) {
            return true;
        }
    }
    return false;
}

void PtySession::type(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t count = write(master_, keys.data(), keys.size());
        if (count <= 0) {
            return;
        }
        keys.remove_prefix(static_cast<std::size_t>(count));
    }
}

bool PtySession::waitingForInput() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    // The first field is the number of the system call the main thread is blocked in, as x86-64
    // numbers them. For a running thread it is the word "running", which does not parse as a
    // number and gives false.
    if (!(file >> number)) {
        return false;
    }
    // poll, select, ppoll, pselect6 and epoll_wait: the game waits on its input in one of these.
    return number == 7 || number == 23 || number == 271 || number == 270 || number == 232;
}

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
            // After the kill this waits without WNOHANG, so usage and status are filled in on a
            // timeout too.
            wait4(pid_, &status, 0, &usage);
            reaped_ = true;
            return false;
        }
        // Keep draining, so that the program never blocks on a full terminal.
        if (!readFor(5)) {
            // With the terminal closed readFor returns at once, and without a pause the loop would
            // spin until the program ends.
            usleep(1000);
        }
    }
}

ProcessReading readProcess(pid_t pid) {
    ProcessReading reading;
    const std::string base = "/proc/" + std::to_string(pid);
    {
        std::ifstream file(base + "/stat");
        std::string line;
        std::getline(file, line);
        // The fields after the command's closing parenthesis: state is field 3, utime 14.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream fields(line.substr(close + 2));
            std::string field;
            double utime = 0;
            double stime = 0;
            for (int index = 3; fields >> field; ++index) {
                if (index == 14) {
                    utime = std::stod(field);
                } else if (index == 15) {
                    stime = std::stod(field);
                    break;
                }
            }
            // Ticks to seconds: 250 + 50 ticks at 100 a second give 3.0.
            reading.cpuSeconds = (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    {
        std::ifstream file(base + "/status");
        std::string key;
        while (file >> key) {
            if (key == "VmHWM:") {
                file >> reading.peakResidentKb;
            }
            file.ignore(1 << 20, '\n');
        }
    }
    // The status file of the process counts the context switches of its main thread alone, so each
    // thread's files are read and added up. Threads that have already ended are not listed and not
    // counted.
    if (DIR* tasks = opendir((base + "/task").c_str())) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string task = base + "/task/" + entry->d_name;
            ++reading.threads;
            std::ifstream status(task + "/status");
            std::string key;
            while (status >> key) {
                std::int64_t value = 0;
                if (key == "voluntary_ctxt_switches:" && status >> value) {
                    reading.voluntarySwitches += value;
                } else if (key == "nonvoluntary_ctxt_switches:" && status >> value) {
                    reading.involuntarySwitches += value;
                }
                status.ignore(1 << 20, '\n');
            }
            std::ifstream schedstat(task + "/schedstat");
            std::int64_t onCpuNs = 0;
            if (schedstat >> onCpuNs) {
                reading.cpuNanoseconds += onCpuNs;
            }
        }
        closedir(tasks);
    }
    return reading;
}

std::optional<int> playWholeGame(PtySession& session,
                                 const std::function<void(PtySession&)>& beforeKey) {
    const int stepMs = kGameTimeoutMs;
    if (!session.readUntil(kNamePrompt, stepMs) || !session.readUntilWaiting(stepMs)) {
        return std::nullopt;
    }
    // Cleared before each key, so that what is found next was written after this point. A name
    // prompt left over from the first title would end the loop below too early.
    session.clearOutput();
    session.type("Bob\r");
    if (!session.readUntil(kColourPrompt, stepMs) || !session.readUntilWaiting(stepMs)) {
        return std::nullopt;
    }
    session.clearOutput();
    session.type("green\r");
    int keys = 0;
    for (;;) {
        if (!session.readUntilWaiting(stepMs)) {
            return std::nullopt;
        }
        // Tested before beforeKey and the key, so the next title's prompt is neither reported as a
        // wait nor typed into.
        if (session.output().find(kNamePrompt) != std::string::npos) {
            return keys;
        }
        if (beforeKey) {
            beforeKey(session);
        }
        session.clearOutput();
        session.type(" ");
        ++keys;
    }
}

std::string gameBinary() {
    if (!binaryPath().empty()) {
        return binaryPath();
    }
    char self[4096] = {};
    // readlink adds no terminator, so the length marks the end. /opt/x/bench leads to
    // /opt/x/kazootron; if the link cannot be read the result is ./kazootron.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : "";
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/kazootron";
}

void setGameBinary(std::string path) {
    binaryPath() = std::move(path);
}

}  // namespace bench
