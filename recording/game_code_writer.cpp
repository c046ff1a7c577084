// The writing side of a game code: a recording's records coded as the reader will foretell
// them, in the code's own digits.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "recording/game_code.h"
#include "recording/game_code_model.h"

namespace platform {
namespace {

using namespace game_code_model;

// A difference either way as a number from 0: 0, -1, 1, -2, 2...
std::uint64_t signedAsNumber(std::int64_t value) {
    return value >= 0 ? static_cast<std::uint64_t>(value) * 2
                      : static_cast<std::uint64_t>(-(value + 1)) * 2 + 1;
}

std::uint64_t distance(Nanoseconds a, Nanoseconds b) {
    return a > b ? static_cast<std::uint64_t>(a - b) : static_cast<std::uint64_t>(b - a);
}

// A miss either way as a number from 0: 0, -1, 1, -2, 2...
std::uint64_t missOf(std::int64_t actual, std::int64_t foretold) {
    std::int64_t miss =
        ((actual - foretold) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
    if (miss > kHundredthsPerDay / 2) {
        miss -= kHundredthsPerDay;
    }
    return miss >= 0 ? static_cast<std::uint64_t>(miss) * 2
                     : static_cast<std::uint64_t>(-miss) * 2 - 1;
}

void encodeSmall(RangeEncoder& encoder, std::array<BitModel, 1 << kSmallBits>& tree,
                 std::uint64_t value) {
    const std::uint64_t symbol = std::min(value, kLargeMiss);
    std::size_t node = 1;
    for (int bit = kSmallBits - 1; bit >= 0; --bit) {
        const bool digit = (symbol >> bit & 1) != 0;
        encoder.encode(tree[node], digit);
        node = node * 2 + (digit ? 1 : 0);
    }
}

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
    if (bits > 0) {
        text += kBase64Digits[buffer << (6 - bits) & 63];
    }
    return text;
}

}  // namespace

std::string recordingText(const Recording& recording) {
    std::string text = headerLine(recording.header);
    for (const RecordedEvent& event : recording.events) {
        text += std::holds_alternative<TimeOfDay>(event.what)
                    ? timeOfDayLine(std::get<TimeOfDay>(event.what))
                    : keyLine(std::get<RecordedKey>(event.what));
    }
    return text;
}

std::string gameCodeOf(const Recording& recording) {
    const auto models = std::make_unique<Models>();
    RangeEncoder encoder;
    const RecordingHeader& header = recording.header;
    models->headerNumber.encode(encoder, header.gameVersion.size());
    for (const char c : header.gameVersion) {
        models->versionCharacter.encode(encoder, static_cast<std::uint8_t>(c));
    }
    // The page's size, and the size of the PC's screen, is the usual one.
    const bool usualSize =
        header.terminalColumns == kUsualColumns && header.terminalRows == kUsualRows;
    encoder.encode(models->usualSize, usualSize);
    if (!usualSize) {
        models->headerNumber.encode(encoder, static_cast<std::uint64_t>(header.terminalColumns));
        models->headerNumber.encode(encoder, static_cast<std::uint64_t>(header.terminalRows));
    }

    Context context;
    const auto kind = [&](int what) {
        encoder.encode(models->isKey[context.kinds()], what == kKeyKind);
        if (what != kKeyKind) {
            encoder.encode(models->isEnd[context.kinds()], what == kEndKind);
        }
    };
    for (const RecordedEvent& event : recording.events) {
        if (const auto* time = std::get_if<TimeOfDay>(&event.what)) {
            kind(kTimeKind);
            const std::int64_t now = hundredthsSinceMidnight(*time);
            const std::uint64_t miss = missOf(now, context.foretoldTime());
            encodeSmall(encoder, models->timeMiss[context.missContext()], miss);
            if (miss >= kLargeMiss) {
                models->largeTimeMiss.encode(encoder, miss - kLargeMiss);
            }
            context.recordKind(kTimeKind);
            context.timeRead(now, miss);
            continue;
        }
        const RecordedKey& key = std::get<RecordedKey>(event.what);
        kind(kKeyKind);
        const bool sameKey = key.key == context.lastKey;
        encoder.encode(models->sameKey[context.lastKeySame ? 1 : 0], sameKey);
        if (!sameKey) {
            const auto first = static_cast<std::uint8_t>(key.key[0]);
            models->keyByte.encode(encoder, first);
            if (first == 0) {
                models->scanCode.encode(encoder, static_cast<std::uint8_t>(key.key[1]));
            }
        }
        const Nanoseconds wait = key.sinceStart - context.lastKeyTime;
        const bool same = wait == context.lastWait;
        encoder.encode(models->sameWait[context.lastWaitSame ? 1 : 0], same);
        if (!same) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < kRecentWaits; ++i) {
                if (distance(wait, context.recentWaits[i]) <
                    distance(wait, context.recentWaits[nearest])) {
                    nearest = i;
                }
            }
            const std::uint64_t off = signedAsNumber(wait - context.recentWaits[nearest]);
            // Worth it where the miss takes a few digits fewer than the wait itself.
            const bool near =
                std::bit_width(off) + 4 < std::bit_width(static_cast<std::uint64_t>(wait));
            encoder.encode(models->nearAWait, near);
            if (near) {
                // The last of them is told by a miss of every other.
                for (std::size_t i = 0; i + 1 < kRecentWaits && i <= nearest; ++i) {
                    encoder.encode(models->whichWait[i], i == nearest);
                }
                models->offTheWait.encode(encoder, off);
            } else {
                models->wait.encode(encoder, static_cast<std::uint64_t>(wait));
            }
        }
        context.recordKind(kKeyKind);
        context.lastKeySame = sameKey;
        context.lastKey = key.key;
        context.waited(wait, same);
    }
    kind(kEndKind);
    const std::uint32_t check = checkOf(recordingText(recording));
    std::string bytes;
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
        parseGameCode(code);
    } catch (const RecordingFormatError& error) {
        fault = recordingRefusalLine(
            name, "cannot be shared as a game link: " + std::string(error.what()));
        return std::nullopt;
    }
    return code;
}

}  // namespace platform
