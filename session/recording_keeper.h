#pragma once

#include <string>
#include <string_view>

#include "recording/game_recorder.h"

namespace session {

// Where a game is recorded as it is played: a file in the terminal, memory in the page. A
// keeper that can no longer keep the lines (a full disk, say) says so, with the line it
// stopped at, and takes no more.
class RecordingKeeper : public platform::RecordingSink {
  public:
    virtual bool failed() const = 0;
    // Counted from 1: the first line that was not kept whole.
    virtual int failedAtLine() const = 0;
    virtual std::string failure() const = 0;
};

// The recording kept in memory, whole; it never fails.
class RecordingInMemory : public RecordingKeeper {
  public:
    void writeLine(std::string_view line) override { text_.append(line); }
    bool failed() const override { return false; }
    int failedAtLine() const override { return 0; }
    std::string failure() const override { return {}; }

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace session
