#include <memory>
#include <optional>

#include "platform/recording/game_code.h"
#include "platform/recording/game_code_model.h"

namespace platform {

using namespace game_code;

std::string recordingTextOfCode(std::string_view code) {
    if (code.size() > kLongestGameCode) {
        refuse("the game link is too long to be a game's (more than 64 kB)");
    }
    const std::size_t dot = code.find('.');
    const std::string_view version =
        dot == std::string_view::npos ? std::string_view() : code.substr(2, dot - 2);
    if (!code.starts_with(kCodePrefix) || version.empty() || version.size() > 4 ||
        version.find_first_not_of("0123456789") != std::string_view::npos) {
        refuse("this is not a KAZOOTRON game link (its code should begin with \"kz" +
               std::to_string(kGameCodeVersion) + ".\")");
    }
    if (version != std::to_string(kGameCodeVersion)) {
        refuse("the game link is in version " + std::string(version) + ", not the version " +
               std::to_string(kGameCodeVersion) +
               " this kazootron reads: open it with the kazootron that made it");
    }
    const std::string bytes = bytesOfBase64(code.substr(dot + 1));
    const std::string cut = "the game link is cut short or damaged: it holds no whole game";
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
        if (text.size() > kLargestRecordingBytes) {
            refuse(std::string(kTooLargeForARecording));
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
            text += timeOfDayLine(timeOfDayOf(now));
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
    return parseRecording(recordingTextOfCode(code));
}

std::optional<Recording> readGameCode(std::string_view code, std::string& fault) {
    try {
        return parseGameCode(code);
    } catch (const RecordingFormatError& error) {
        fault = recordingFaultLine(kGameCodeName, error.lineNumber(), error.what());
        return std::nullopt;
    }
}

std::optional<std::string_view> gameCodeIn(std::string_view word) {
    const std::size_t hash = word.find('#');
    if (hash != std::string_view::npos) {
        std::string_view fragment = word.substr(hash + 1);
        constexpr std::string_view kField = "game=";
        for (;;) {
            if (fragment.starts_with(kField)) {
                const std::string_view value = fragment.substr(kField.size());
                return value.substr(0, value.find('&'));
            }
            const std::size_t next = fragment.find('&');
            if (next == std::string_view::npos) {
                return std::nullopt;
            }
            fragment.remove_prefix(next + 1);
        }
    }
    if (word.starts_with(kCodePrefix) && word.size() > kCodePrefix.size() &&
        word[kCodePrefix.size()] >= '0' && word[kCodePrefix.size()] <= '9' &&
        word.find('.') != std::string_view::npos && word.find('/') == std::string_view::npos) {
        return word;
    }
    return std::nullopt;
}

}  // namespace platform
