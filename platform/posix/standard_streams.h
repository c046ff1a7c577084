#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Opens each of standard input, output and error that the program was started without
// (`kazootron 2>&-`) on /dev/null, as coreutils and OpenSSH do. Without this the first file
// the game opens would take the closed stream's number: a recording opened as descriptor 2
// would then receive every message meant for standard error, and lose every record once the
// game points standard error elsewhere. Called before anything else is opened. False if
// /dev/null cannot be opened, which leaves the game nothing safe to open files with.
inline bool openClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Every stream below this one is open by now, so this is the number open gives.
        const int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            return false;
        }
        if (opened != stream) {
            dup2(opened, stream);
            close(opened);
        }
    }
    return true;
}

}  // namespace platform
