// A program started with standard streams closed has them opened on /dev/null before it opens
// anything, so a file it opens next never takes a stream's number, and using one still fails as
// using a closed stream does; streams that are open are left as they are.

#include "platform/posix/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

// What the child found, as its exit status: 0 if all is as it should be, else the number of
// the check that failed.
enum ChildResult {
    allWell = 0,
    notOpened = 1,
    streamNotOnDevNull = 2,
    fileTookAStream = 3,
    openStreamChanged = 4,
    closedStreamUsable = 5,
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int closeThenOpen(const std::vector<int>& closed) {
    // The streams left open are this pipe's ends, so that a change to one can be told.
    int ends[2];
    if (pipe(ends) != 0) {
        return notOpened;
    }
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        dup2(stream == STDIN_FILENO ? ends[0] : ends[1], stream);
    }
    close(ends[0]);
    close(ends[1]);
    struct stat before[3];
    for (int stream = 0; stream < 3; ++stream) {
        fstat(stream, &before[stream]);
    }
    for (const int stream : closed) {
        close(stream);
    }
    if (!openClosedStandardStreams()) {
        return notOpened;
    }
    struct stat devNull {};
    stat("/dev/null", &devNull);
    for (int stream = 0; stream < 3; ++stream) {
        struct stat now {};
        if (fstat(stream, &now) != 0) {
            return streamNotOnDevNull;
        }
        const bool wasClosed = std::find(closed.begin(), closed.end(), stream) != closed.end();
        if (wasClosed && !sameFile(now, devNull)) {
            return streamNotOnDevNull;
        }
        if (wasClosed) {
            char byte = 'x';
            const bool used =
                stream == STDIN_FILENO ? read(stream, &byte, 1) >= 0 : write(stream, &byte, 1) >= 0;
            if (used || errno != EBADF) {
                return closedStreamUsable;
            }
        }
        if (!wasClosed && !sameFile(now, before[stream])) {
            return openStreamChanged;
        }
    }
    const int file = open("/dev/zero", O_RDONLY);
    return file > STDERR_FILENO ? allWell : fileTookAStream;
}

class ClosedStandardStreams : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStandardStreams, AreOpenedOnDevNullBeforeAnyFile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(closeThenOpen(GetParam().closed));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const char* const results[] = {"all well",
                                   "/dev/null was not opened",
                                   "a closed stream is not on /dev/null",
                                   "the next file took a stream's number",
                                   "a stream that was open was changed",
                                   "a closed stream can be used"};
    EXPECT_EQ(WEXITSTATUS(status), allWell) << results[std::min(WEXITSTATUS(status), 5)];
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStandardStreams,
    ::testing::Values(ClosedCase{"NoneClosed", {}}, ClosedCase{"Input", {STDIN_FILENO}},
                      ClosedCase{"Output", {STDOUT_FILENO}}, ClosedCase{"Error", {STDERR_FILENO}},
                      ClosedCase{"InputAndError", {STDIN_FILENO, STDERR_FILENO}},
                      ClosedCase{"All", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}),
    [](const ::testing::TestParamInfo<ClosedCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace platform
