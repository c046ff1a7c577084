#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace testsupport {

// Whether a process is gone, or has ended and only waits for its parent to collect it.
bool processHasEnded(pid_t pid);

// Waits for a process to end; how long it took, or nothing if it still runs after `timeout`.
std::optional<std::chrono::milliseconds> waitForProcessEnd(pid_t pid,
                                                           std::chrono::milliseconds timeout);

// Whether a process's main thread sits blocked in a wait for input (poll, select and the like),
// as a game does at a key wait; one that sleeps out a pause, or runs, is not.
bool waitsForInput(pid_t pid);

// Whether a process's main thread waits for input with no time limit, as the game does only
// when it waits for a key (an escape sequence's delay, or a pause in a show, has a limit).
bool waitsForAKey(pid_t pid);

// The bytes a process has read so far, from every file and terminal; nothing if it is gone.
std::optional<std::uint64_t> bytesRead(pid_t pid);

// Waits until a process has read at least `total` bytes in all and waits for input again, as
// the game does once it has taken every key those bytes made: its typeahead is empty then.
// False if that has not come within `timeout`.
bool waitForInputTaken(pid_t pid, std::uint64_t total, std::chrono::milliseconds timeout);

// The processor time a process has used so far, user and system together.
std::chrono::milliseconds processorTime(pid_t pid);

}  // namespace testsupport
