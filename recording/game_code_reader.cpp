// The reading side of a game code: the recording's text back from the code, each record as the
// writer coded it, and any damage refused as the recording's own reader would refuse it.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "recording/game_code.h"
#include "recording/game_code_model.h"

namespace platform {
namespace {

using namespace game_code_model;

[[noreturn]] void refuse(std::string_view problem) {
    throw RecordingFormatError(1, std::string(problem));
}

constexpr std::string_view kCutShort =
    "the game link is cut short or damaged: it holds no whole game";
// The most digits of another version that a message quotes.
constexpr std::size_t kLongestVersionQuoted = 9;

// The code's bytes after its version and dot, once the word is known to be a code of this
// version: refused as no code at all, as a code of another version, or as one too long.
std::string_view digitsOfCode(std::string_view code) {
    if (code.empty()) {
        refuse("the game link holds no game: a game's link ends in #game= and its code");
    }
    if (code.size() > kLongestGameCode) {
        refuse("the game link is too long to be a game's (more than 64 kB)");
    }
    const std::string notACode =
        "this is not a KAZOOTRON game link (its code should begin with \"kz" +
        std::to_string(kGameCodeVersion) + ".\")";
    if (!code.starts_with(kCodePrefix)) {
        refuse(notACode);
    }
    const std::string_view rest = code.substr(kCodePrefix.size());
    const std::size_t dot = rest.find('.');
    const std::string_view version = rest.substr(0, dot);
    if (dot == std::string_view::npos || version.empty() ||
        version.find_first_not_of("0123456789") != std::string_view::npos) {
        refuse(notACode);
    }
    if (version != std::to_string(kGameCodeVersion)) {
        const std::string which = version.size() > kLongestVersionQuoted
                                      ? "a later version"
                                      : "version " + std::string(version);
        refuse("the game link is in " + which + ", not the version " +
               std::to_string(kGameCodeVersion) +
               " this kazootron reads: open it with the kazootron that made it");
    }
    return rest.substr(dot + 1);
}

std::int64_t numberAsSigned(std::uint64_t number) {
    return (number & 1) != 0 ? -static_cast<std::int64_t>(number / 2) - 1
                             : static_cast<std::int64_t>(number / 2);
}

std::int64_t timeMissedBy(std::int64_t foretold, std::uint64_t miss) {
    const std::int64_t signedMiss = (miss & 1) != 0 ? -static_cast<std::int64_t>((miss + 1) / 2)
                                                    : static_cast<std::int64_t>(miss / 2);
    return ((foretold + signedMiss) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
}

std::uint64_t decodeSmall(RangeDecoder& decoder, std::array<BitModel, 1 << kSmallBits>& tree) {
    std::size_t node = 1;
    while (node < (1u << kSmallBits)) {
        node = node * 2 + (decoder.decode(tree[node]) ? 1 : 0);
    }
    return node - (1u << kSmallBits);
}

std::string bytesOfBase64(std::string_view text) {
    if (const std::size_t stray = text.find_first_not_of(kBase64Digits);
        stray != std::string_view::npos) {
        const char c = text[stray];
        // Only a character that shows as itself is named: any other could act on the terminal.
        const std::string named =
            c > ' ' && c < '\x7F' ? "'" + std::string(1, c) + "'" : std::string("a character");
        refuse("the game link is damaged: its code holds " + named +
               ", which no game code has (a code holds letters, digits, - and _ after its dot)");
    }
    if (text.size() % 4 == 1) {
        refuse(kCutShort);
    }
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t digit = kBase64Digits.find(c);
        buffer = buffer << 6 | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

std::string recordingTextOfCode(std::string_view code) {
    const std::string bytes = bytesOfBase64(digitsOfCode(code));
    const std::string cut(kCutShort);
    if (bytes.size() < 5) {
        refuse(cut);
    }
    std::uint32_t check = 0;
    for (int i = 0; i < 4; ++i) {
        check = check << 8 | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    }
    const auto models = std::make_unique<Models>();
    RangeDecoder decoder(std::string_view(bytes).substr(4));
    const auto refuseIfCut = [&] {
        if (decoder.ranPastTheEnd()) {
            refuse(cut);
        }
    };

    RecordingHeader header;
    const std::uint64_t versionLength = models->headerNumber.decode(decoder);
    if (versionLength > kLongestGameVersion) {
        refuse(cut);
    }
    for (std::uint64_t i = 0; i < versionLength; ++i) {
        header.gameVersion += static_cast<char>(models->versionCharacter.decode(decoder));
    }
    std::uint64_t columns = kUsualColumns, rows = kUsualRows;
    if (!decoder.decode(models->usualSize)) {
        columns = models->headerNumber.decode(decoder);
        rows = models->headerNumber.decode(decoder);
    }
    if (columns > 99999 || rows > 99999) {
        refuse(cut);
    }
    header.terminalColumns = static_cast<int>(columns);
    header.terminalRows = static_cast<int>(rows);
    std::string text = headerLine(header);

    Context context;
    for (;;) {
        refuseIfCut();
        if (text.size() > kLargestGameCodeText) {
            refuse(
                "the game link unfolds to more than 1 MiB of records, where a whole game's "
                "take a few kB: it holds no game");
        }
        int what = kKeyKind;
        if (!decoder.decode(models->isKey[context.kinds()])) {
            what = decoder.decode(models->isEnd[context.kinds()]) ? kEndKind : kTimeKind;
        }
        if (what == kEndKind) {
            break;
        }
        if (what == kTimeKind) {
            std::uint64_t miss = decodeSmall(decoder, models->timeMiss[context.missContext()]);
            if (miss >= kLargeMiss) {
                miss += models->largeTimeMiss.decode(decoder);
            }
            if (miss > static_cast<std::uint64_t>(kHundredthsPerDay)) {
                refuse(cut);
            }
            const std::int64_t now = timeMissedBy(context.foretoldTime(), miss);
            context.recordKind(kTimeKind);
            context.timeRead(now, miss);
            text += timeOfDayLine(timeOfDayFromHundredths(now));
            continue;
        }
        RecordedKey key;
        const bool sameKey = decoder.decode(models->sameKey[context.lastKeySame ? 1 : 0]);
        if (sameKey) {
            key.key = context.lastKey;
        } else {
            const std::uint8_t first = models->keyByte.decode(decoder);
            key.key += static_cast<char>(first);
            if (first == 0) {
                key.key += static_cast<char>(models->scanCode.decode(decoder));
            }
        }
        if (key.key.empty()) {
            refuse(cut);
        }
        const bool same = decoder.decode(models->sameWait[context.lastWaitSame ? 1 : 0]);
        std::uint64_t wait = static_cast<std::uint64_t>(context.lastWait);
        if (!same && decoder.decode(models->nearAWait)) {
            std::size_t nearest = 0;
            while (nearest + 1 < kRecentWaits && !decoder.decode(models->whichWait[nearest])) {
                ++nearest;
            }
            const std::uint64_t off = models->offTheWait.decode(decoder);
            if (off > static_cast<std::uint64_t>(2 * kLongestRecordedPlay)) {
                refuse(cut);
            }
            wait = static_cast<std::uint64_t>(context.recentWaits[nearest] + numberAsSigned(off));
        } else if (!same) {
            wait = models->wait.decode(decoder);
        }
        if (wait > static_cast<std::uint64_t>(kLongestRecordedPlay - context.lastKeyTime)) {
            refuse(cut);
        }
        context.recordKind(kKeyKind);
        context.lastKeySame = sameKey;
        context.lastKey = key.key;
        context.waited(static_cast<Nanoseconds>(wait), same);
        key.sinceStart = context.lastKeyTime;
        text += keyLine(key);
    }
    refuseIfCut();
    if (checkOf(text) != check) {
        refuse(cut);
    }
    return text;
}

Recording parseGameCode(std::string_view code) {
    Recording recording = parseRecording(recordingTextOfCode(code));
    // A range coder reads some altered codes as the same records; a game has one code, so that
    // any change to it is refused, and a code taken in is the very one its game makes.
    if (gameCodeOf(recording) != code) {
        refuse(kCutShort);
    }
    return recording;
}

std::optional<Recording> readGameCode(std::string_view code, std::string& fault) {
    try {
        return parseGameCode(code);
    } catch (const RecordingFormatError& error) {
        fault = error.line(kGameCodeName);
    } catch (const std::bad_alloc&) {
        fault =
            recordingRefusalLine(kGameCodeName, "there is no memory left to read the game link");
    } catch (const std::exception&) {
        fault = recordingRefusalLine(kGameCodeName, kCutShort);
    }
    return std::nullopt;
}

}  // namespace platform
