/*
 * Answers questions about another process from its files under /proc, opening them afresh at every
 * call and keeping nothing in between, so an answer is a snapshot that may be out of date once it
 * returns. Ending and processor time come from the stat line, waiting from the system call the
 * main thread is blocked in, and bytes read from the io counters. The two waiting functions poll
 * these answers with short sleeps until the condition holds or the time is up.
 */
#include "support/process_state.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {
namespace {

// The fields of /proc/<pid>/stat after the command name, which may itself hold blanks and
// brackets: the first is the state, the 12th and 13th the user and system time in ticks.
std::optional<std::istringstream> statusFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return std::nullopt;
    }
    // The last bracket ends the name: in "7 (a) b) S 1" the first one would leave "b) S 1", and
    // the state would be read as 'b'.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    return std::istringstream(line.substr(nameEnd + 1));
}

}  // namespace

bool processHasEnded(pid_t pid) {
    std::optional<std::istringstream> fields = statusFields(pid);
    // No stat line to read means that the process has been collected already.
    if (!fields) {
        return true;
    }
    // Stays '?' if nothing can be read, which counts as still running.
    char state = '?';
    *fields >> state;
    return state == 'Z' || state == 'X';
}

std::optional<std::chrono::milliseconds> waitForProcessEnd(pid_t pid,
                                                           std::chrono::milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Measured before the check, so that even a timeout of zero gets one look at the process.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (processHasEnded(pid)) {
            return waited;
        }
        if (waited >= timeout) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool waitsForAKey(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string descriptors;
    std::string count;
    std::string timeout;
    // The line holds the call's number, then its arguments in hexadecimal, the third being the
    // timeout for both polls. A running process shows a word there, so reading the number fails.
    if (!(file >> number >> descriptors >> count >> timeout)) {
        return false;
    }
    // poll's timeout of -1 as the kernel shows an int, or ppoll's timeout left out.
#ifdef SYS_poll
    if (number == SYS_poll) {
        return timeout == "0xffffffff" || timeout == "0xffffffffffffffff";
    }
#endif
    return number == SYS_ppoll && timeout == "0x0";
}

std::optional<std::uint64_t> bytesRead(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    std::uint64_t value = 0;
    while (file >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    return std::nullopt;
}

bool waitForInputTaken(pid_t pid, std::uint64_t total, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::optional<std::uint64_t> read = bytesRead(pid);
        if (!read) {
            return false;
        }
        // Both are needed: the count is reached while the last keys are still being handled, and
        // the process also waits before they arrive. `total` counts from the process's start: with
        // 5000 bytes read before typing three, pass 5003.
        if (*read >= total && waitsForInput(pid)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool waitsForInput(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(file >> number)) {
        return false;  // gone, or running: /proc says "running" then
    }
    // The game waits on its input in one of these; some machines have only the newer calls.
    for (const long waiting : {
#ifdef SYS_poll
             static_cast<long>(SYS_poll),
#endif
#ifdef SYS_select
             static_cast<long>(SYS_select),
#endif
#ifdef SYS_epoll_wait
             static_cast<long>(SYS_epoll_wait),
#endif
             static_cast<long>(SYS_ppoll), static_cast<long>(SYS_pselect6),
             static_cast<long>(SYS_epoll_pwait)}) {
        if (number == waiting) {
            return true;
        }
    }
    return false;
}

std::chrono::milliseconds processorTime(pid_t pid) {
    std::optional<std::istringstream> fields = statusFields(pid);
    if (!fields) {
        return std::chrono::milliseconds(0);
    }
    std::string skipped;
    // Skips the state and the ten fields after it, to stand before the user time.
    for (int field = 1; field <= 11; ++field) {
        *fields >> skipped;
    }
    long userTicks = 0;
    long systemTicks = 0;
    *fields >> userTicks >> systemTicks;
    // Multiplied before dividing, to keep fractions of a second: 7 + 3 ticks at 100 a second make
    // 100 ms.
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return std::chrono::milliseconds((userTicks + systemTicks) * 1000 / ticksPerSecond);
}

}  // namespace testsupport
