/*
 * Reopens the terminal behind standard output and writes bytes to it in full. The reopening
 * replaces descriptor 1 itself, so later writes need no other descriptor. Writing works with or
 * without it, because a full non-blocking terminal is waited for.
 */
#include "platform/ncurses/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void takeOwnTerminalOutput() {
    char path[256];
    if (!isatty(STDOUT_FILENO) || ttyname_r(STDOUT_FILENO, path, sizeof path) != 0) {
        return;
    }
    const int own = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (own < 0) {
        return;
    }
    // Standard output stays open across exec, as it was.
    dup2(own, STDOUT_FILENO);
    close(own);
}

bool writeToTerminal(std::string_view bytes) {
    // A signal handler may call this between another call's failure and its check of errno, so
    // errno is put back at the end.
    const int savedErrno = errno;
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    bool written = true;
    while (left > 0) {
        const ssize_t count = write(STDOUT_FILENO, next, left);
        if (count > 0) {
            // A write may be partial: if 4 of 10 bytes go, the next pass sends the remaining 6.
            next += count;
            left -= static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&room, 1, -1) >= 0 && (room.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) {
                continue;
            }
            if (errno == EINTR) {
                continue;
            }
        }
        written = false;
        break;
    }
    errno = savedErrno;
    return written;
}

}  // namespace platform
