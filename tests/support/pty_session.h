#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/clock.h"

namespace testsupport {

// A pseudo-terminal: the far end, which the test holds, reads what the program writes and
// types into it; the near end, by its path, is what the program is given.
struct PseudoTerminal {
    int far = -1;
    std::string nearPath;
};
// A new pseudo-terminal, closed on exec at the far end. Throws std::runtime_error if there is
// none to be had.
PseudoTerminal openPseudoTerminal();

// A program on its own 80x25 pseudo-terminal, as a player's terminal would run it: its output
// is read as it comes and keys are typed into it. The terminal is the program's controlling
// terminal, and its standard input, output and error.
class PtySession {
  public:
    // Runs the program at `arguments[0]` with the given extra environment ("NAME=value").
    static std::optional<PtySession> spawn(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment = {});
    // Runs `body` in a forked child on the terminal; its result is the exit status.
    static std::optional<PtySession> fork(const std::function<int()>& body);

    PtySession(PtySession&& other) noexcept;
    PtySession& operator=(PtySession&&) = delete;
    ~PtySession();

    pid_t pid() const { return pid_; }
    // Monotonic time just before the program was started.
    platform::Nanoseconds startedAt() const { return startedAt_; }
    // Every byte the program has written so far.
    std::uint64_t bytesRead() const { return bytesRead_; }
    // The output since the last clearOutput, for finding prompts.
    const std::string& output() const { return output_; }
    void clearOutput() { output_.clear(); }

    // Reads whatever arrives within `timeoutMs`; false once the program has closed the terminal.
    bool readFor(int timeoutMs);
    // Reads until `text` has appeared in the output; false if it has not within `timeoutMs`.
    bool readUntil(std::string_view text, int timeoutMs);
    // Reads until the program sits waiting for a key with nothing more to write; false if it has
    // not within `timeoutMs`.
    bool readUntilWaiting(int timeoutMs);
    void type(std::string_view keys);
    // Whether the program's main thread is blocked waiting for input.
    bool waitingForInput() const;

    // Waits for the program to end; its resource use comes back. False if it did not end within
    // `timeoutMs` (then it is killed).
    bool finish(int timeoutMs, rusage& usage, int& status);

  private:
    PtySession(pid_t pid, int master, platform::Nanoseconds startedAt)
        : pid_(pid), master_(master), startedAt_(startedAt) {}

    pid_t pid_ = -1;
    int master_ = -1;
    platform::Nanoseconds startedAt_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::string output_;
    bool closed_ = false;
    bool reaped_ = false;
};

platform::Nanoseconds monotonicNow();

}  // namespace testsupport
