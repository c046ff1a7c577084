/*
 * Turns a recorded game into a compact text code that fits in a link, and turns such a code back
 * into the recording's text. Writer and reader walk the same records with the same adaptive models
 * and the same running context, so each bit is decoded by the model that encoded it, in the state
 * it then had. That holds only while both sides consult the models and update the context in the
 * same order: a change on one side needs its twin on the other. A four-byte check of the
 * recording's text travels ahead of the coded bytes, and the reader compares it with the text it
 * has rebuilt.
 */
#include "platform/recording/game_code.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <variant>

#include "platform/recording/range_coder.h"

namespace platform {
namespace {

constexpr std::string_view kCodePrefix = "kz";
// A digit's place is its value, 0 to 63. These 64 characters can stand in a link's fragment
// without escaping.
constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::int64_t kHundredthsPerDay = 24LL * 3600 * 100;
constexpr std::size_t kLongestGameVersion = 32;

// The values serve as base-3 digits in Context::kinds(), so they must stay 0 to 2.
enum EventKind { kTimeKind = 0, kKeyKind = 1, kEndKind = 2 };
constexpr int kSmallBits = 5;
constexpr std::size_t kRecentWaits = 8;
constexpr int kUsualColumns = 80;
constexpr int kUsualRows = 25;
// 31, the top symbol of a five-bit tree, doubles as an escape: it says that the rest of the miss,
// less 31, follows in largeTimeMiss.
constexpr std::uint64_t kLargeMiss = (1 << kSmallBits) - 1;
constexpr std::int64_t kNanosecondsPerHundredth = 10'000'000;

// Leaves by throwing, so the code after a failed test may rely on the condition holding.
[[noreturn]] void refuse(const std::string& problem) {
    throw RecordingFormatError(1, problem);
}

// The 32-bit FNV-1a hash. It finds accidental damage; the cast to an unsigned byte keeps the
// result the same whether char is signed or not.
std::uint32_t checkOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

// 01:02:03.04 becomes ((60 + 2) * 60 + 3) * 100 + 4 = 372304; timeOfDayOf takes the same number
// apart again.
std::int64_t hundredthsOf(const TimeOfDay& time) {
    return ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
}

TimeOfDay timeOfDayOf(std::int64_t hundredths) {
    return TimeOfDay{static_cast<int>(hundredths / 360000),
                     static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

// Every context the coder learns in, the same on both sides. Large, so kept on the heap.
struct Models {
    // 27 is 3 * 3 * 3, one model for each value of Context::kinds().
    std::array<BitModel, 27> isKey{};  // by the kinds of the three records before
    // Consulted only after isKey has answered no, so a key costs one decision and a time or the
    // end costs two.
    std::array<BitModel, 27> isEnd{};
    // A reading of the time of day, as its miss from where the game's clock says it should
    // be: the miss is mostly a tick, 5 or 6 hundredths, in a pattern that the two misses
    // before it foretell.
    std::array<std::array<BitModel, 1 << kSmallBits>, 1 + 16 * 16> timeMiss{};
    // Holds what is left of a miss of 31 or more once 31 is taken off, so a miss of exactly 31 is
    // told here as 0.
    NumberModel largeTimeMiss;
    // The same key again (Space through the turns), or another one.
    std::array<BitModel, 2> sameKey{};  // by whether the last key was the same again
    ByteModel keyByte;
    ByteModel scanCode;
    std::array<BitModel, 2> sameWait{};  // by whether the last wait was the same again
    // A player's rhythm: a wait close to one of the last few (typing at an even pace, the
    // same think before each turn) is told as which one, and how far off.
    BitModel nearAWait;
    std::array<BitModel, kRecentWaits> whichWait{};
    NumberModel offTheWait;
    NumberModel wait;
    // Shared by the version's length, the columns and the rows, so the order in which these are
    // coded matters to what it has learnt.
    NumberModel headerNumber;
    BitModel usualSize;
    ByteModel versionCharacter;
};

// What both sides know at each record, from the records before it: the kinds of the last
// three, and where the time of day should be by now.
class Context {
  public:
    // The newest kind is the highest digit: a key after two times gives (1 * 3 + 0) * 3 + 0 = 9.
    // Before any record all three count as ends, which gives 26.
    std::size_t kinds() const {
        return static_cast<std::size_t>((kinds_[0] * 3 + kinds_[1]) * 3 + kinds_[2]);
    }
    bool afterKey() const { return kinds_[0] == kKeyKind; }
    // Call it only once the present record's kind and miss have been coded, since kinds() and
    // missContext() must still describe the records before it.
    void recordKind(int kind) {
        kinds_[2] = kinds_[1];
        kinds_[1] = kinds_[0];
        kinds_[0] = kind;
    }

    // The time of day, in hundredths since midnight, that the clock foretells: the last
    // reading, moved on by the time from the key before it to the last key.
    std::int64_t foretoldTime() const {
        // The remainder carries the clock over midnight: a reading of 8639990 and 0.2 seconds of
        // play after it foretell 8640010 % 8640000 = 10. Before the first reading the anchor is
        // midnight, so that reading is usually a large miss.
        return (anchorTime_ + (lastKeyTime - anchorKeyTime_) / kNanosecondsPerHundredth) %
               kHundredthsPerDay;
    }
    // After a key the clock foretells the reading; between keys (a show's ticks) the two
    // misses before it do.
    std::size_t missContext() const {
        if (afterKey()) {
            return 0;
        }
        // Misses come here already folded by missOf, so ticks of 5 and 6 hundredths are 10 and 12,
        // below the cap of 15. The last miss 10 with 12 before it gives 1 + 160 + 12 = 173; the
        // highest index is 256, and 0 is left to readings after a key.
        return 1 + std::min<std::uint64_t>(lastMiss_[0], 15) * 16 +
               std::min<std::uint64_t>(lastMiss_[1], 15);
    }
    // Moves the anchor to this reading and to the last key. With no key in between, the next
    // reading is foretold at this same time, so its miss is the tick itself.
    void timeRead(std::int64_t hundredths, std::uint64_t miss) {
        anchorTime_ = hundredths;
        anchorKeyTime_ = lastKeyTime;
        lastMiss_[1] = lastMiss_[0];
        lastMiss_[0] = miss;
    }

    Nanoseconds lastKeyTime = 0;
    // No wait is negative, so -1 keeps the first key from matching a wait before it. A damaged
    // code that claims a match there yields a huge unsigned number, which the reader's limit
    // refuses.
    Nanoseconds lastWait = -1;
    bool lastWaitSame = false;
    std::array<Nanoseconds, kRecentWaits> recentWaits{};  // the newest first

    void waited(Nanoseconds wait, bool same) {
        lastWaitSame = same;
        lastWait = wait;
        // The ranges overlap and move towards the end, so the copy has to run from the back; from
        // the front it would spread the first wait over all the places.
        std::copy_backward(recentWaits.begin(), recentWaits.end() - 1, recentWaits.end());
        recentWaits[0] = wait;
        // lastKeyTime is the sum of all waits so far, so a wait must be worked out from it before
        // this call, and a key's own time read from it after.
        lastKeyTime += wait;
    }
    Key lastKey;
    bool lastKeySame = false;

  private:
    std::array<int, 3> kinds_ = {kEndKind, kEndKind, kEndKind};
    std::int64_t anchorTime_ = 0;
    Nanoseconds anchorKeyTime_ = 0;
    std::array<std::uint64_t, 2> lastMiss_ = {0, 0};
};

// A difference either way as a number from 0: 0, -1, 1, -2, 2...
std::uint64_t signedAsNumber(std::int64_t value) {
    return value >= 0 ? static_cast<std::uint64_t>(value) * 2
                      : static_cast<std::uint64_t>(-(value + 1)) * 2 + 1;
}

std::int64_t numberAsSigned(std::uint64_t number) {
    return (number & 1) != 0 ? -static_cast<std::int64_t>(number / 2) - 1
                             : static_cast<std::int64_t>(number / 2);
}

// Subtracts the smaller from the larger, so the result is not negative when it is cast.
std::uint64_t distance(Nanoseconds a, Nanoseconds b) {
    return a > b ? static_cast<std::uint64_t>(a - b) : static_cast<std::uint64_t>(b - a);
}

// A miss either way as a number from 0: 0, -1, 1, -2, 2...
std::uint64_t missOf(std::int64_t actual, std::int64_t foretold) {
    // Takes the shorter way round the day. An actual 3 against a foretold 8639998 is a miss of 5,
    // told as 10. The largest result is half a day forward, 4320000 * 2 = 8640000, which is the
    // limit the reader tests against.
    std::int64_t miss =
        ((actual - foretold) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
    if (miss > kHundredthsPerDay / 2) {
        miss -= kHundredthsPerDay;
    }
    return miss >= 0 ? static_cast<std::uint64_t>(miss) * 2
                     : static_cast<std::uint64_t>(-miss) * 2 - 1;
}

// The inverse of missOf: 10 is 5 forward and 3 is 2 back. The second remainder is there because %
// keeps the sign of a negative sum.
std::int64_t timeMissedBy(std::int64_t foretold, std::uint64_t miss) {
    const std::int64_t signedMiss = (miss & 1) != 0 ? -static_cast<std::int64_t>((miss + 1) / 2)
                                                    : static_cast<std::int64_t>(miss / 2);
    return ((foretold + signedMiss) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
}

// Codes five binary digits, highest first, each with the model of the node that the digits before
// it lead to. 10 is 01010 and passes nodes 1, 2, 5, 10 and 21. Values above 31 go out as 31, and
// the caller must then send the rest.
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

// Follows the digits down from node 1 until the node reaches 32 or more; the excess over 32 is the
// symbol. For 10 the walk ends at 42. A result of 31 obliges the caller to read the rest from
// largeTimeMiss.
std::uint64_t decodeSmall(RangeDecoder& decoder, std::array<BitModel, 1 << kSmallBits>& tree) {
    std::size_t node = 1;
    while (node < (1u << kSmallBits)) {
        node = node * 2 + (decoder.decode(tree[node]) ? 1 : 0);
    }
    return node - (1u << kSmallBits);
}

std::string base64(std::string_view bytes) {
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Only the lowest `bits` bits are still to be written; older ones drift off the top of the
        // buffer and are masked out.
        buffer = buffer << 8 | static_cast<std::uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kBase64Digits[buffer >> bits & 63];
        }
    }
    // One or two bytes left over make two or three digits, filled up with zero bits. No padding
    // character is added.
    if (bits > 0) {
        text += kBase64Digits[buffer << (6 - bits) & 63];
    }
    return text;
}

std::string bytesOfBase64(std::string_view text) {
    if (text.find_first_not_of(kBase64Digits) != std::string_view::npos) {
        refuse(
            "the game link is damaged: it holds a character that no game link has (a link "
            "holds letters, digits, - and _)");
    }
    // Whole bytes never leave one digit over: the last group has 2, 3 or 4 digits. A remainder of
    // 1 would carry six bits, too few for a byte.
    if (text.size() % 4 == 1) {
        refuse("the game link is cut short or damaged: it holds no whole game");
    }
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        // The test above has refused foreign characters, so the search always finds a place from 0
        // to 63.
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

// The check is taken over this text, so the reader has to rebuild it byte for byte with the same
// three line functions.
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
    // Sends the kind of the next record and leaves the context alone; each branch below records
    // the kind itself once its details are coded.
    const auto kind = [&](int what) {
        encoder.encode(models->isKey[context.kinds()], what == kKeyKind);
        if (what != kKeyKind) {
            encoder.encode(models->isEnd[context.kinds()], what == kEndKind);
        }
    };
    for (const RecordedEvent& event : recording.events) {
        if (const auto* time = std::get_if<TimeOfDay>(&event.what)) {
            kind(kTimeKind);
            const std::int64_t now = hundredthsOf(*time);
            // The foretold time and the miss context are both read before recordKind and timeRead
            // change what they rest on.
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
            // A first byte of 0 announces a second one, the scan code; any other key is sent as a
            // single byte.
            if (first == 0) {
                models->scanCode.encode(encoder, static_cast<std::uint8_t>(key.key[1]));
            }
        }
        // Keys are expected in order of time, since the reader refuses a wait below zero.
        const Nanoseconds wait = key.sinceStart - context.lastKeyTime;
        const bool same = wait == context.lastWait;
        encoder.encode(models->sameWait[context.lastWaitSame ? 1 : 0], same);
        if (!same) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < kRecentWaits; ++i) {
                // The strict comparison leaves a tie with the newer wait, which takes fewer
                // decisions to name.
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
    // The number of records is not stored, so this is what ends the reader's loop, even for a
    // recording without events.
    kind(kEndKind);
    const std::uint32_t check = checkOf(recordingText(recording));
    std::string bytes;
    // The check goes out plain, highest byte first, ahead of the coder's bytes, so the reader has
    // it before it decodes anything.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(check >> shift & 0xFF);
    }
    bytes += encoder.finish();
    return std::string(kCodePrefix) + std::to_string(kGameCodeVersion) + "." + base64(bytes);
}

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
    // Compared as text, so a leading zero makes another version. This comes before any decoding
    // because the bytes mean something only to the models that wrote them.
    if (version != std::to_string(kGameCodeVersion)) {
        refuse("the game link is in version " + std::string(version) + ", not the version " +
               std::to_string(kGameCodeVersion) +
               " this kazootron reads: open it with the kazootron that made it");
    }
    const std::string bytes = bytesOfBase64(code.substr(dot + 1));
    const std::string cut = "the game link is cut short or damaged: it holds no whole game";
    // Four bytes of check and at least one of coded data.
    if (bytes.size() < 5) {
        refuse(cut);
    }
    std::uint32_t check = 0;
    for (int i = 0; i < 4; ++i) {
        check = check << 8 | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    }
    const auto models = std::make_unique<Models>();
    RangeDecoder decoder(std::string_view(bytes).substr(4));
    // Running out of bytes is a state to ask the decoder for, so this is asked before each record
    // and once more after the end, before the text is compared.
    const auto refuseIfCut = [&] {
        if (decoder.ranPastTheEnd()) {
            refuse(cut);
        }
    };

    RecordingHeader header;
    const std::uint64_t versionLength = models->headerNumber.decode(decoder);
    // Damaged bytes can decode to any length, so the limit comes before the loop that trusts it.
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
    // Tested while the numbers are still 64 bits wide, so the casts to int below cannot lose
    // anything.
    if (columns > 99999 || rows > 99999) {
        refuse(cut);
    }
    header.terminalColumns = static_cast<int>(columns);
    header.terminalRows = static_cast<int>(rows);
    std::string text = headerLine(header);

    Context context;
    for (;;) {
        refuseIfCut();
        // Caps the text as it grows, since a few coded bytes can stand for a great many records.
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
            // missOf gives no more than a whole day's hundredths, so a larger number can only come
            // from damage.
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
        // The other branch adds at least one byte, so an empty key means the code claimed a repeat
        // before there was any key.
        if (key.key.empty()) {
            refuse(cut);
        }
        const bool same = decoder.decode(models->sameWait[context.lastWaitSame ? 1 : 0]);
        std::uint64_t wait = static_cast<std::uint64_t>(context.lastWait);
        if (!same && decoder.decode(models->nearAWait)) {
            std::size_t nearest = 0;
            // Counts the refusals: no, no, yes is place 2. After seven of them only place 7 is
            // left, and no further digit is read.
            while (nearest + 1 < kRecentWaits && !decoder.decode(models->whichWait[nearest])) {
                ++nearest;
            }
            const std::uint64_t off = models->offTheWait.decode(decoder);
            // A difference of up to the longest play either way folds to at most twice that, and
            // the bound keeps the sum below from overflowing. The sum may still be negative; cast
            // to unsigned it is huge, and the next limit refuses it.
            if (off > static_cast<std::uint64_t>(2 * kLongestRecordedPlay)) {
                refuse(cut);
            }
            wait = static_cast<std::uint64_t>(context.recentWaits[nearest] + numberAsSigned(off));
        } else if (!same) {
            wait = models->wait.decode(decoder);
        }
        // Keeps lastKeyTime from passing kLongestRecordedPlay, so the subtraction here never goes
        // below zero on a later key.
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
    // Damage may still decode into well-formed records, which only this comparison tells from the
    // game that was sent.
    if (checkOf(text) != check) {
        refuse(cut);
    }
    return text;
}

// Goes by way of the text, so a code is turned into a Recording by parseRecording and needs no
// second way of building one.
Recording parseGameCode(std::string_view code) {
    return parseRecording(recordingTextOfCode(code));
}

// Sets `fault` only when it returns nothing, and catches only RecordingFormatError; other
// exceptions pass through to the caller.
std::optional<Recording> readGameCode(std::string_view code, std::string& fault) {
    try {
        return parseGameCode(code);
    } catch (const RecordingFormatError& error) {
        fault = error.line(kGameCodeName);
        return std::nullopt;
    }
}

// The result is a view into `word`, which must outlive it. Once there is a '#', only the fields
// after it count: "page#a=1&game=kz1.Ab&b=2" skips "a=1" and gives "kz1.Ab".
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
    // A bare code needs the prefix, a digit, a dot and no slash, so "kz1.Ab" is taken and a path
    // such as "kz1/a.txt" is not.
    if (word.starts_with(kCodePrefix) && word.size() > kCodePrefix.size() &&
        word[kCodePrefix.size()] >= '0' && word[kCodePrefix.size()] <= '9' &&
        word.find('.') != std::string_view::npos && word.find('/') == std::string_view::npos) {
        return word;
    }
    return std::nullopt;
}

// A fragment already on the address is replaced; without a '#' the search gives npos and substr
// keeps the whole address.
std::string gameLink(std::string_view pageAddress, std::string_view code) {
    return std::string(pageAddress.substr(0, pageAddress.find('#'))) + "#game=" + std::string(code);
}

}  // namespace platform
