/*
 * Turns recording data into the lines of its text form, each ending in a newline. recordLine picks
 * the form by what the event holds, a time of day or a key, and the header line is built apart
 * from both.
 */
#include <string>
#include <variant>

#include "recording/recording_format.h"

namespace platform {
namespace {

// Pads 7 to "07"; a negative or longer value is written as it is.
std::string twoDigits(int value) {
    const std::string digits = std::to_string(value);
    return value >= 0 && value < 10 ? "0" + digits : digits;
}

std::string hexOf(const Key& key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : key) {
        // Where char is signed, a byte such as 0xE0 would be negative and index outside kDigits;
        // as unsigned it gives "e0".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace

std::string headerLine(const RecordingHeader& header) {
    return std::string(kRecordingFormatName) + " " + std::to_string(kRecordingFormatVersion) +
           " game " + header.gameVersion + " terminal " + std::to_string(header.terminalColumns) +
           "x" + std::to_string(header.terminalRows) + "\n";
}

std::string timeOfDayLine(const TimeOfDay& reading) {
    return "time " + twoDigits(reading.hours) + ":" + twoDigits(reading.minutes) + ":" +
           twoDigits(reading.seconds) + "." + twoDigits(reading.hundredths) + "\n";
}

std::string keyLine(const RecordedKey& key) {
    // The sub-tick figure is derived from the nanoseconds written after it.
    return "key " + hexOf(key.key) + " " + std::to_string(key.sinceStart / kNanosecondsPerSubTick) +
           " " + std::to_string(key.sinceStart) + "\n";
}

std::string recordLine(const RecordedEvent& event) {
    const auto* time = std::get_if<TimeOfDay>(&event.what);
    return time ? timeOfDayLine(*time) : keyLine(std::get<RecordedKey>(event.what));
}

}  // namespace platform
