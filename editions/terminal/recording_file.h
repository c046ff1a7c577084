#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recording/recording_format.h"
#include "session/recording_keeper.h"

namespace editions {

// Why a recording whose file was deleted during the game stopped.
inline constexpr std::string_view kDeletedDuringTheGame =
    "the file was deleted during the game, and with it what was recorded";

// A recording on disk, each line handed to the system as it is made: nothing waits in a
// buffer, so Ctrl-C, a hang-up or a crash keeps every record up to that moment.
class RecordingFile : public session::RecordingKeeper {
  public:
    // Creates a new file; an existing one is never overwritten. Nothing, with `problem` set to
    // the reason, if it cannot be made.
    static std::optional<RecordingFile> create(const std::string& path, std::string& problem);
    RecordingFile(RecordingFile&& other) noexcept;
    RecordingFile& operator=(RecordingFile&&) = delete;
    ~RecordingFile() override;

    // A write that fails (a full disk, say), or one after the file was deleted, stops the
    // recording at its line.
    void writeLine(std::string_view line) override;

  private:
    explicit RecordingFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
    int linesWritten_ = 0;
};

// Reads and checks a whole recording. Nothing, with `message` set to the one line that says
// which file, which line and what is wrong, if it cannot be replayed.
std::optional<platform::Recording> loadRecording(const std::string& path, std::string& message);

// Reads a recording to replay from what --replay named: a file of that name if there is one,
// else a game's link or its bare code. Nothing, with `message` set to the one line that says
// what is wrong, if it cannot be replayed; `name` is what names it in later messages.
std::optional<platform::Recording> loadReplay(const std::string& word, std::string& name,
                                              std::string& message);

}  // namespace editions
