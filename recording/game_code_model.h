#pragma once

// What the writer and the reader of a game code share, so that both sides learn alike: the
// code's digits and prefix, the contexts the coder learns in, what both know at each record,
// and the numbers both map alike. Only the two sides, and the records they code, include it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/keys/key.h"
#include "platform/time/clock.h"
#include "platform/time/time_of_day.h"
#include "recording/range_coder.h"

namespace platform::game_code_model {

inline constexpr std::string_view kCodePrefix = "kz";
inline constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
inline constexpr std::size_t kLongestGameVersion = 32;

enum EventKind { kTimeKind = 0, kKeyKind = 1, kEndKind = 2 };
inline constexpr int kSmallBits = 5;
inline constexpr std::size_t kRecentWaits = 8;
inline constexpr int kUsualColumns = 80;
inline constexpr int kUsualRows = 25;
inline constexpr std::uint64_t kLargeMiss = (1 << kSmallBits) - 1;
inline constexpr std::int64_t kNanosecondsPerHundredth = 10'000'000;

// What the reader says of a code that no writer made.
inline constexpr std::string_view kCutShort =
    "the game link is cut short or damaged: it holds no whole game";

// A difference either way as a number from 0, and back: 0, -1, 1, -2, 2...
inline std::uint64_t numberOfDifference(std::int64_t difference) {
    return difference >= 0 ? static_cast<std::uint64_t>(difference) * 2
                           : static_cast<std::uint64_t>(-(difference + 1)) * 2 + 1;
}
inline std::int64_t differenceOfNumber(std::uint64_t number) {
    return (number & 1) != 0 ? -static_cast<std::int64_t>(number / 2) - 1
                             : static_cast<std::int64_t>(number / 2);
}

// The check that a code carries of the recording's text, so that a damaged code is refused.
inline std::uint32_t checkOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

// Every context the coder learns in, the same on both sides. Large, so kept on the heap.
struct Models {
    std::array<BitModel, 27> isKey{};  // by the kinds of the three records before
    std::array<BitModel, 27> isEnd{};
    // A reading of the time of day, as its miss from where the game's clock says it should
    // be: the miss is mostly a tick, 5 or 6 hundredths, in a pattern that the two misses
    // before it foretell.
    std::array<std::array<BitModel, 1 << kSmallBits>, 1 + 16 * 16> timeMiss{};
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
    NumberModel headerNumber;
    BitModel usualSize;
    ByteModel versionCharacter;
};

// What both sides know at each record, from the records before it: the kinds of the last
// three, and where the time of day should be by now.
class Context {
  public:
    std::size_t kinds() const {
        return static_cast<std::size_t>((kinds_[0] * 3 + kinds_[1]) * 3 + kinds_[2]);
    }
    bool afterKey() const { return kinds_[0] == kKeyKind; }
    void recordKind(int kind) {
        kinds_[2] = kinds_[1];
        kinds_[1] = kinds_[0];
        kinds_[0] = kind;
    }

    // The time of day, in hundredths since midnight, that the clock foretells: the last
    // reading, moved on by the time from the key before it to the last key.
    std::int64_t foretoldTime() const {
        return (anchorTime_ + (lastKeyTime - anchorKeyTime_) / kNanosecondsPerHundredth) %
               kHundredthsPerDay;
    }
    // After a key the clock foretells the reading; between keys (a show's ticks) the two
    // misses before it do.
    std::size_t missContext() const {
        if (afterKey()) {
            return 0;
        }
        return 1 + std::min<std::uint64_t>(lastMiss_[0], 15) * 16 +
               std::min<std::uint64_t>(lastMiss_[1], 15);
    }
    void timeRead(std::int64_t hundredths, std::uint64_t miss) {
        anchorTime_ = hundredths;
        anchorKeyTime_ = lastKeyTime;
        lastMiss_[1] = lastMiss_[0];
        lastMiss_[0] = miss;
    }

    Nanoseconds lastKeyTime = 0;
    Nanoseconds lastWait = -1;
    bool lastWaitSame = false;
    std::array<Nanoseconds, kRecentWaits> recentWaits{};  // the newest first

    void waited(Nanoseconds wait, bool same) {
        lastWaitSame = same;
        lastWait = wait;
        std::copy_backward(recentWaits.begin(), recentWaits.end() - 1, recentWaits.end());
        recentWaits[0] = wait;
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

}  // namespace platform::game_code_model
