#pragma once

// The text form of a recorded game: everything a game reads from outside, in the order it read
// it, so that the game can be played again exactly. Plain, small and line-based, so a recording
// can be mailed, attached to a bug report or looked at in an editor:
//
//   kazootron-recording 1 game 1.0.0 terminal 120x40
//   time 21:04:17.30
//   key 42 3120 7800412345
//
// The first line names the format, its version, the game that wrote it and the size of the
// terminal it was played in. Then one record a line: a `time` line for each reading of the time
// of day (hours, minutes, seconds, hundredths), and a `key` line for each key the game took:
// the key's bytes in hex (a typed character's code page 437 code, 01 to ff, or 00 and a scan
// code for any other key: Enter is 001c), its place on the game's timeline in sub-ticks, and
// the clock's exact time since the start in nanoseconds. Every line ends with a newline, so a
// last line without one was cut short.
//
// Nothing here knows of terminals or files: any edition can read and write this text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keys/key.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"

namespace platform {

inline constexpr std::string_view kRecordingFormatName = "kazootron-recording";
inline constexpr int kRecordingFormatVersion = 1;
// The largest terminal side a recording's first line may name.
inline constexpr int kLargestRecordedTerminalSide = 9999;

struct RecordingHeader {
    std::string gameVersion;  // digits, letters, dots, dashes, plus signs
    int terminalColumns = 0;  // 1 to kLargestRecordedTerminalSide
    int terminalRows = 0;

    bool operator==(const RecordingHeader&) const = default;
};

// A key as the game took it, with the clock's time since the start of the game.
struct RecordedKey {
    Key key;
    Nanoseconds sinceStart = 0;

    bool operator==(const RecordedKey&) const = default;
};

struct RecordedEvent {
    std::variant<TimeOfDay, RecordedKey> what;
    int lineNumber = 0;  // where it stands in the text, for messages
};

// A recording's records, sixteen bytes each however they are read back: a recording near the
// largest a file may be is read whole before it plays, and must not take many times its size.
// Each is handed out as a RecordedEvent made afresh.
class RecordedEvents {
  public:
    class Iterator {
      public:
        using value_type = RecordedEvent;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const RecordedEvents* events, std::size_t index)
            : events_(events), index_(index) {}
        RecordedEvent operator*() const { return (*events_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const RecordedEvents* events_ = nullptr;
        std::size_t index_ = 0;
    };

    // A key is at most two bytes, as the format has it; a longer one is refused here.
    void push_back(const RecordedEvent& event);
    void reserve(std::size_t count) { packed_.reserve(count); }
    std::size_t size() const { return packed_.size(); }
    // How many records there is room for, as reserved.
    std::size_t capacity() const { return packed_.capacity(); }
    bool empty() const { return packed_.empty(); }
    RecordedEvent operator[](std::size_t index) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, packed_.size()}; }

  private:
    struct Packed {
        // A key's time since the start, or a time of day's four fields a 16-bit field each.
        std::int64_t moment;
        std::int32_t lineNumber;
        std::uint8_t keyLength;  // 0 for a time of day
        char keyBytes[2];
    };
    static_assert(sizeof(Packed) == 16);
    std::vector<Packed> packed_;
};

struct Recording {
    RecordingHeader header;
    RecordedEvents events;
    // The line after the last one, where a game that asks for more runs past the end.
    int endLineNumber = 0;
    // The line that was cut short, as the last line of a game ended by a crash or a full disk
    // is, and that was left out; 0 when every line is whole.
    int cutShortLine = 0;
};

// The one line that says which recording, which line of it and what is wrong there; `name` is
// already fit to show.
std::string recordingFaultLine(std::string_view name, int lineNumber, std::string_view problem);
// The one line that says which recording cannot be had at all, and why.
std::string recordingRefusalLine(std::string_view name, std::string_view problem);

// What is wrong with a recording at one of its lines (counted from 1), however it was found:
// in its text as it is read, or in the game as it replays.
class RecordingLineFault : public std::runtime_error {
  public:
    RecordingLineFault(int lineNumber, const std::string& problem)
        : std::runtime_error(problem), lineNumber_(lineNumber) {}
    int lineNumber() const { return lineNumber_; }
    // The one line that says so, for the recording of that name.
    std::string line(std::string_view name) const {
        return recordingFaultLine(name, lineNumber_, what());
    }

  private:
    int lineNumber_;
};

// What is wrong with a recording's text, and on which line.
class RecordingFormatError : public RecordingLineFault {
  public:
    using RecordingLineFault::RecordingLineFault;
};

// A whole game takes a few kilobytes; anything near this is something else.
inline constexpr std::size_t kLargestRecordingBytes = 64 * 1024 * 1024;
// What a file larger than that is refused with, after its name.
inline constexpr std::string_view kTooLargeForARecording =
    "too large to be a recording (more than 64 MiB)";

// Writing: each line with its newline (recording_writer.cpp).
std::string headerLine(const RecordingHeader& header);
std::string timeOfDayLine(const TimeOfDay& reading);
std::string keyLine(const RecordedKey& key);
// A record's line, whichever it is.
std::string recordLine(const RecordedEvent& event);

// The longest time since the start of a game that a recording may give a key: a week. A game
// takes minutes, and one left waiting for a key over a long weekend still fits, while a week of
// nanoseconds, added to any reading of the clock, is far from overflowing it, and the end of a
// replay tells the time played in minutes that a person can read.
inline constexpr Nanoseconds kLongestRecordedPlay = 7LL * 24 * 3600 * kNanosecondsPerSecond;

// Reading (recording_reader.cpp). Reads a whole recording; throws RecordingFormatError at the first
// fault. A last line cut short (with no newline at its end, or a record missing its last fields) is
// left out, and named in `cutShortLine`: the records before it replay as they were. Damage anywhere
// else refuses the whole recording. A byte order mark that an editor put at the start is skipped.
Recording parseRecording(std::string_view text);
// The same, for a recording to replay, in either edition: nothing, with `fault` set to the one
// line that names it (`name`, already fit to show) and what is wrong (and where), if it cannot
// be read or is larger than kLargestRecordingBytes.
std::optional<Recording> readRecording(std::string_view text, std::string_view name,
                                       std::string& fault);
// Nothing, with `fault` set to the line that refuses the recording of that name as too large:
// for one whose bytes were not read at all, because there were too many.
std::optional<Recording> refuseAsTooLarge(std::string_view name, std::string& fault);

}  // namespace platform
