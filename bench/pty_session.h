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

namespace bench {

// A program on its own 80x25 pseudo-terminal, as a player's terminal would run it: its output
// is read as it comes and keys are typed into it.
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

// What /proc says of a running process, summed over its threads.
struct ProcessReading {
    double cpuSeconds = 0;            // utime + stime
    std::int64_t cpuNanoseconds = 0;  // the scheduler's own count, finer than the ticks above
    std::int64_t voluntarySwitches = 0;
    std::int64_t involuntarySwitches = 0;
    int threads = 0;
    std::int64_t peakResidentKb = 0;  // VmHWM
};
ProcessReading readProcess(pid_t pid);

// Plays one whole game on the session: a name and a colour at the prompts, then a key at every
// wait, until the next title's name prompt, where it stops. `beforeKey` runs at each wait before
// the key is typed. Returns the keys typed at waits, or none if the game did not get there.
std::optional<int> playWholeGame(PtySession& session,
                                 const std::function<void(PtySession&)>& beforeKey = {});

// The game binary to run: next to this bench executable unless given.
std::string gameBinary();
void setGameBinary(std::string path);

}  // namespace bench
