// NcursesTerminal's keys: standard input's bytes, read with the signals that wake the game
// acted on as they come, and decoded by the key reader.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>

#include "platform/base/program_end.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/terminal_restore.h"

namespace platform {

std::optional<std::string> NcursesTerminal::receive(int timeoutMilliseconds) {
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const int ready = poll(sources, 2, timeoutMilliseconds);
    if (ready < 0) {
        if (errno == EINTR) {
            handlePendingSignals();
            return std::string();
        }
        throw ProgramEnd();
    }
    if (ready == 0) {
        return std::nullopt;
    }
    if (sources[1].revents & POLLIN) {
        handlePendingSignals();
    }
    if ((sources[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        return std::string();
    }
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return std::string();
    }
    if (count <= 0) {
        // Standard input has ended, or its terminal has gone: nobody is left to play.
        throw ProgramEnd();
    }
    return std::string(bytes, static_cast<std::size_t>(count));
}

void NcursesTerminal::bringInKeys(Typeahead& typeahead) {
    keys_.waitForKey(*this, typeahead);
}

std::optional<Key> NcursesTerminal::keyBefore(Clock& clock, Nanoseconds deadline, Typeahead& keys) {
    constexpr Nanoseconds kNanosecondsPerMillisecond = 1'000'000;
    constexpr Nanoseconds kLongestWait = 60'000;  // milliseconds; then the clock is read again
    if (deadline == std::numeric_limits<Nanoseconds>::max()) {
        keys_.waitForKey(*this, keys);
        return keys.take();
    }
    const bool typed = keys_.waitForKeyWithin(*this, keys, [&] {
        const Nanoseconds left = deadline - clock.now();
        if (left <= 0) {
            return 0;
        }
        return static_cast<int>(std::min(
            (left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond, kLongestWait));
    });
    return typed ? std::optional<Key>(keys.take()) : std::nullopt;
}

}  // namespace platform
