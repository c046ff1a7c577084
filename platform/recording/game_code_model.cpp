/*
 * Turns times, differences and bytes into forms that pack well or fit in a link, and back again.
 * Most functions come in pairs that must stay exact inverses, so a change to one side needs the
 * same change to the other. Times of day are counted in hundredths of a second from midnight, and
 * misses wrap round at the end of the day. Text that cannot be decoded ends in refuse, which
 * throws, so the code after a call to it may rely on the check.
 */
#include "platform/recording/game_code_model.h"

namespace platform::game_code {

void refuse(const std::string& problem) {
    throw RecordingFormatError(1, problem);
}

std::uint32_t checkOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps a char above 127 from being sign-extended, which would make the check
        // differ between platforms.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

std::int64_t hundredthsOf(const TimeOfDay& time) {
    // 01:02:03.04 gives 372304, which timeOfDayOf takes apart into the same four fields.
    return ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
}

TimeOfDay timeOfDayOf(std::int64_t hundredths) {
    return TimeOfDay{static_cast<int>(hundredths / 360000),
                     static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

// A difference either way as a number from 0: 0, -1, 1, -2, 2...
std::uint64_t signedAsNumber(std::int64_t value) {
    // Adding 1 before negating keeps the most negative value from overflowing. -3 becomes 2 * 2 +
    // 1 = 5, and numberAsSigned turns 5 back into -2 - 1 = -3.
    return value >= 0 ? static_cast<std::uint64_t>(value) * 2
                      : static_cast<std::uint64_t>(-(value + 1)) * 2 + 1;
}

std::int64_t numberAsSigned(std::uint64_t number) {
    return (number & 1) != 0 ? -static_cast<std::int64_t>(number / 2) - 1
                             : static_cast<std::int64_t>(number / 2);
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

std::int64_t timeMissedBy(std::int64_t foretold, std::uint64_t miss) {
    const std::int64_t signedMiss = (miss & 1) != 0 ? -static_cast<std::int64_t>((miss + 1) / 2)
                                                    : static_cast<std::int64_t>(miss / 2);
    return ((foretold + signedMiss) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
}

void encodeSmall(RangeEncoder& encoder, std::array<BitModel, 1 << kSmallBits>& tree,
                 std::uint64_t value) {
    const std::uint64_t symbol = std::min(value, kLargeMiss);
    // The node is a leading 1 followed by the bits sent so far, highest first, so each prefix has
    // its own model: bits 1, 0 lead from node 1 to 3 to 6. Values above kLargeMiss are sent as
    // kLargeMiss.
    std::size_t node = 1;
    for (int bit = kSmallBits - 1; bit >= 0; --bit) {
        const bool digit = (symbol >> bit & 1) != 0;
        encoder.encode(tree[node], digit);
        node = node * 2 + (digit ? 1 : 0);
    }
}

std::uint64_t decodeSmall(RangeDecoder& decoder, std::array<BitModel, 1 << kSmallBits>& tree) {
    std::size_t node = 1;
    while (node < (1u << kSmallBits)) {
        node = node * 2 + (decoder.decode(tree[node]) ? 1 : 0);
    }
    // Takes off the leading 1 that the walk started with.
    return node - (1u << kSmallBits);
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
        // The last digit is filled up with zero bits and no "=" follows: the single byte 0xFF
        // gives digits 63 and 48.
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
    // One to three bytes make two to four digits, so a single digit left over can't come from
    // base64.
    if (text.size() % 4 == 1) {
        refuse("the game link is cut short or damaged: it holds no whole game");
    }
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t digit = kBase64Digits.find(c);
        buffer = buffer << 6 | static_cast<std::uint32_t>(digit);
        bits += 6;
        // Bits left at the end, fewer than eight, are the filling and are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return bytes;
}

}  // namespace platform::game_code
