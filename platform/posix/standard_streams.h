#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Opens each of standard input, output and error that the program was started without
// (`kazootron 2>&-`) on /dev/null, as coreutils and OpenSSH do. Without this the first file
// the game opens would take the closed stream's number: a recording opened as descriptor 2
// would then receive every message meant for standard error, and lose every record once the
// game points standard error elsewhere. Each is opened the other way round (input for writing,
// output for reading, as coreutils does), so that using it still fails as using a closed
// stream does: `--help >&-` is still a write that failed. Called before anything else is
// opened. False if /dev/null cannot be opened, which leaves the game nothing safe to open
// files with.
inline bool openClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Every stream below this one is open by now, so this is the number open gives.
        const int opened = open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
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
