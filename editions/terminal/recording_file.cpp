#include "editions/terminal/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/printable.h"
#include "platform/posix/write_all.h"
#include "recording/game_code.h"

namespace editions {
namespace {

constexpr off_t kLargestRecordingBytes = static_cast<off_t>(platform::kLargestRecordingBytes);

// The code of a shared game whose link or code a file holds, one word however a terminal
// wrapped it, as a player keeps what was sent; nothing for a recording, or any other text.
std::optional<std::string> codeKeptIn(std::string_view text) {
    if (text.starts_with(platform::kRecordingFormatName)) {
        return std::nullopt;
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos ||
        text.substr(first, last + 1 - first).find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string> code = platform::gameCodeIn(text);
    if (code && code->empty()) {
        return std::nullopt;  // a link that holds no game: the file is no recording either
    }
    return code;
}

}  // namespace

std::optional<RecordingFile> RecordingFile::create(const std::string& path, std::string& problem) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        problem = errno == EEXIST ? "a file of that name is already there; kazootron does not "
                                    "write over it"
                                  : std::strerror(errno);
        return std::nullopt;
    }
    return RecordingFile(descriptor);
}

RecordingFile::RecordingFile(RecordingFile&& other) noexcept
    : session::RecordingKeeper(std::move(other)),
      descriptor_(other.descriptor_),
      linesWritten_(other.linesWritten_) {
    other.descriptor_ = -1;
}

RecordingFile::~RecordingFile() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void RecordingFile::writeLine(std::string_view line) {
    if (stopped()) {
        return;
    }
    // A file deleted during the game, or its folder, still takes every write, into a file no
    // name reaches any more: the game would end as if recorded, with nothing kept.
    struct stat status {};
    if (fstat(descriptor_, &status) == 0 && status.st_nlink == 0) {
        stop(linesWritten_ + 1, std::string(kDeletedDuringTheGame));
        return;
    }
    if (const int fault = platform::writeAll(descriptor_, line); fault != 0) {
        stop(linesWritten_ + 1, fault > 0 ? std::strerror(fault) : "nothing could be written");
        return;
    }
    ++linesWritten_;
}

std::optional<platform::Recording> loadRecording(const std::string& path, std::string& message) {
    const std::string name = platform::printable(path);
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        message = platform::recordingRefusalLine(
            name, "cannot open the recording: " + std::string(std::strerror(errno)));
        return std::nullopt;
    }
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size > kLargestRecordingBytes) {
        close(descriptor);
        return platform::refuseAsTooLarge(name, message);
    }
    // Read straight into room of the file's own size: a recording near the largest allowed
    // must not take twice that while it is read.
    std::string text;
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        text.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            message = platform::recordingRefusalLine(
                name, "cannot read the recording: " + std::string(std::strerror(errno)));
            close(descriptor);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (static_cast<off_t>(text.size()) > kLargestRecordingBytes) {
            close(descriptor);
            return platform::refuseAsTooLarge(name, message);
        }
    }
    close(descriptor);
    if (const std::optional<std::string> code = codeKeptIn(text)) {
        return platform::readGameCode(*code, message);
    }
    return platform::readRecording(text, name, message);
}

std::optional<platform::Recording> loadReplay(const std::string& word, std::string& name,
                                              std::string& message) {
    const std::optional<std::string> code = platform::gameCodeIn(word);
    if (!code || access(word.c_str(), F_OK) == 0) {
        name = platform::printable(word);
        return loadRecording(word, message);
    }
    name = std::string(platform::kGameCodeName);
    return platform::readGameCode(*code, message);
}

}  // namespace editions
