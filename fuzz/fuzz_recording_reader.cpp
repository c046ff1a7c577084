// The recording reader on arbitrary bytes: a file from anywhere, shared by anyone. Every text
// is either read or refused with a RecordingFormatError naming a line that exists; whatever it
// reads must be a game the replay can hand over (keys of one byte or 00 and a scan code, times
// of day that exist, key moments that never go back), and writing it out again must read back
// as the same recording.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "recording/recording_format.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkRecording(const platform::Recording& recording) {
    require(recording.header.terminalColumns >= 1 && recording.header.terminalRows >= 1,
            "a terminal of at least one cell");
    int lastLine = 1;
    platform::Nanoseconds lastKeyTime = 0;
    for (const platform::RecordedEvent& event : recording.events) {
        require(event.lineNumber == lastLine + 1, "one record a line, in order");
        lastLine = event.lineNumber;
        if (const auto* key = std::get_if<platform::RecordedKey>(&event.what)) {
            require((key->key.size() == 1 && key->key[0] != '\0') ||
                        (key->key.size() == 2 && key->key[0] == '\0'),
                    "a key is a code from 01 to ff, or 00 and a scan code");
            require(key->sinceStart >= lastKeyTime, "key moments never go back");
            lastKeyTime = key->sinceStart;
        } else {
            const auto& time = std::get<platform::TimeOfDay>(event.what);
            require(time.hours >= 0 && time.hours <= 23 && time.minutes >= 0 &&
                        time.minutes <= 59 && time.seconds >= 0 && time.seconds <= 59 &&
                        time.hundredths >= 0 && time.hundredths <= 99,
                    "a time of day that exists");
        }
    }
    require(recording.endLineNumber == lastLine + 1, "the end is the line after the last");
}

std::string written(const platform::Recording& recording) {
    std::string text = platform::headerLine(recording.header);
    for (const platform::RecordedEvent& event : recording.events) {
        if (const auto* key = std::get_if<platform::RecordedKey>(&event.what)) {
            text += platform::keyLine(*key);
        } else {
            text += platform::timeOfDayLine(std::get<platform::TimeOfDay>(event.what));
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::Recording recording;
    try {
        recording = platform::parseRecording(input);
    } catch (const platform::RecordingFormatError& error) {
        require(error.lineNumber() >= 1, "a refusal names a line");
        std::size_t lines = 1;
        for (const char c : input) {
            lines += c == '\n' ? 1 : 0;
        }
        require(static_cast<std::size_t>(error.lineNumber()) <= lines,
                "a refusal names a line that exists");
        return 0;
    }
    checkRecording(recording);
    const platform::Recording again = platform::parseRecording(written(recording));
    require(again.header == recording.header, "the header reads back the same");
    require(again.events.size() == recording.events.size(), "every record reads back");
    for (std::size_t i = 0; i < again.events.size(); ++i) {
        require(again.events[i].what == recording.events[i].what,
                "each record reads back the same");
    }
    return 0;
}
