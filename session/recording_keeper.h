#pragma once

#include <string>
#include <string_view>

#include "recording/game_recorder.h"
#include "session/notices.h"

namespace session {

// Where a game is recorded as it is played: a file in the terminal, memory in the page. A
// keeper that can no longer keep the lines (a full disk, say) stops, with the line it stopped
// at and why, takes no more, and says so at once in the notices it was given, so that an
// edition ended by a signal a moment later has the words ready.
class RecordingKeeper : public platform::RecordingSink {
  public:
    // Where the keeper says that it stopped; `name` (fit to show) names the recording there.
    void sayStopsIn(Notices& notices, std::string name);

    bool stopped() const { return stoppedAtLine_ > 0; }
    // Counted from 1: the first line that was not kept whole; 0 while it keeps them all.
    int stoppedAtLine() const { return stoppedAtLine_; }
    const std::string& whyStopped() const { return whyStopped_; }

  protected:
    // For a keeper that could not keep line `line`; the first stop is the one that counts.
    void stop(int line, std::string why);

  private:
    int stoppedAtLine_ = 0;
    std::string whyStopped_;
    Notices* notices_ = nullptr;
    std::string name_;
};

// The recording kept in memory, whole; it never stops.
class RecordingInMemory : public RecordingKeeper {
  public:
    void writeLine(std::string_view line) override { text_.append(line); }

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace session
