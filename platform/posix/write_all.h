#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace platform {

// Writes all of `bytes` to the descriptor, going on after a signal interrupts a write. Only
// write(2) is called, so a signal handler may call it too. Returns 0 once all is written, the
// errno of a write that failed, or -1 for a write that took nothing.
inline int writeAll(int descriptor, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace platform
