// The writing side of a game code: a recording's records coded as the reader will foretell
// them (game_code_records.h), in the code's own digits.

#include <cstdint>
#include <optional>
#include <string>

#include "recording/game_code.h"
#include "recording/game_code_model.h"
#include "recording/game_code_records.h"

namespace platform {
namespace {

using namespace game_code_model;

// Leftover bits stay at the low end of the buffer between bytes; older ones shift off the top of
// the unsigned value, and the mask with 63 drops the rest.
std::string base64(std::string_view bytes) {
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = buffer << 8 | static_cast<std::uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kBase64Digits[buffer >> bits & 63];
        }
    }
    // The last digit is filled up with zero bits and no padding follows: a lone byte 0xFF gives
    // 63, then its two spare bits as 48, so "_w".
    if (bits > 0) {
        text += kBase64Digits[buffer << (6 - bits) & 63];
    }
    return text;
}

}  // namespace

std::string recordingText(const Recording& recording) {
    std::string text = headerLine(recording.header);
    for (const RecordedEvent& event : recording.events) {
        text += recordLine(event);
    }
    return text;
}

std::string gameCodeOf(const Recording& recording) {
    RangeEncoder encoder;
    RecordCoder records(encoder);
    // The coder writes each field back through its reference, so it works on copies of the header
    // and of each record.
    RecordingHeader header = recording.header;
    records.header(header);
    for (RecordedEvent event : recording.events) {
        records.event(&event);
    }
    // The end is coded as a record kind of its own; the reader stops at it, as nothing in the code
    // tells how many records there are.
    records.event(nullptr);
    const std::uint32_t check = checkOf(recordingText(recording));
    std::string bytes;
    // High byte first, the order in which the reader shifts the four bytes back together.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(check >> shift & 0xFF);
    }
    bytes += encoder.finish();
    return std::string(kCodePrefix) + std::to_string(kGameCodeVersion) + "." + base64(bytes);
}

std::string tooLongToShareLine(std::string_view name) {
    return recordingRefusalLine(
        name,
        "too long to share as a game link (its records come to more than the 1 MiB a link may "
        "hold, where a whole game's take a few kB): send the file instead");
}

std::optional<std::string> gameCodeToShare(const Recording& recording, std::string_view name,
                                           std::string& fault) {
    // The same limit as the reader's, tested before any coding is done.
    if (recordingText(recording).size() > kLargestGameCodeText) {
        fault = tooLongToShareLine(name);
        return std::nullopt;
    }
    std::string code = gameCodeOf(recording);
    if (code.size() > kLongestGameCode) {
        fault = recordingRefusalLine(
            name,
            "too long to share as a game link (its code would be more than the 64 kB a link may "
            "hold): send the file instead");
        return std::nullopt;
    }
    // Whatever is shared opens again: the code is read back as a player's would be.
    try {
        // The encoder checks no ranges, so a game version of 33 characters, say, is coded but
        // refused here. Only format errors become a fault line; others, such as std::bad_alloc,
        // pass to the caller.
        parseGameCode(code);
    } catch (const RecordingFormatError& error) {
        fault = recordingRefusalLine(
            name, "cannot be shared as a game link: " + std::string(error.what()));
        return std::nullopt;
    }
    return code;
}

}  // namespace platform
