#pragma once

// The records of a game code, described once for both directions: each field is coded through
// a range encoder, which writes the record it is given, or a range decoder, which reads one, in
// the same order and the same contexts, so that the two sides cannot drift apart. What the
// reader finds that no writer would have written is refused as a damaged code; the writer
// writes whatever it is given, and a code is read back before it is shared.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/time/time_of_day.h"
#include "recording/game_code_model.h"
#include "recording/range_coder.h"
#include "recording/recording_format.h"

namespace platform::game_code_model {

// The time of day `miss` away from the one foretold, either way round midnight.
inline std::int64_t timeMissedBy(std::int64_t foretold, std::uint64_t miss) {
    return ((foretold + differenceOfNumber(miss)) % kHundredthsPerDay + kHundredthsPerDay) %
           kHundredthsPerDay;
}

// The miss of a reading from the one foretold, the short way round midnight.
inline std::uint64_t missOf(std::int64_t actual, std::int64_t foretold) {
    std::int64_t miss =
        ((actual - foretold) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
    if (miss > kHundredthsPerDay / 2) {
        miss -= kHundredthsPerDay;
    }
    return numberOfDifference(miss);
}

inline std::uint64_t distance(Nanoseconds a, Nanoseconds b) {
    return a > b ? static_cast<std::uint64_t>(a - b) : static_cast<std::uint64_t>(b - a);
}

// Which of the last few waits is nearest to this one.
inline std::size_t nearestRecentWait(const Context& context, Nanoseconds wait) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < kRecentWaits; ++i) {
        if (distance(wait, context.recentWaits[i]) < distance(wait, context.recentWaits[nearest])) {
            nearest = i;
        }
    }
    return nearest;
}

[[noreturn]] inline void refuseAsDamaged() {
    throw RecordingFormatError(1, std::string(kCutShort));
}

// A game's header and records through `RangeCoder` (RangeEncoder or RangeDecoder), learning as
// it goes. Each call codes the value it is given, or reads one into it (or gives it back).
template <class RangeCoder>
class RecordCoder {
  public:
    explicit RecordCoder(RangeCoder& coder) : coder_(coder) {}

    // The game's version, then the screen's size unless it is the usual one (the page's
    // size, and the size of the PC's screen).
    void header(RecordingHeader& header) {
        const std::uint64_t versionLength =
            models_->headerNumber.code(coder_, header.gameVersion.size());
        require(versionLength <= kLongestGameVersion);
        header.gameVersion.resize(versionLength);
        for (char& c : header.gameVersion) {
            c = static_cast<char>(
                models_->versionCharacter.code(coder_, static_cast<std::uint8_t>(c)));
        }
        std::uint64_t columns = kUsualColumns, rows = kUsualRows;
        if (!coder_.code(models_->usualSize, header.terminalColumns == kUsualColumns &&
                                                 header.terminalRows == kUsualRows)) {
            columns = models_->headerNumber.code(
                coder_, static_cast<std::uint64_t>(header.terminalColumns));
            rows =
                models_->headerNumber.code(coder_, static_cast<std::uint64_t>(header.terminalRows));
        }
        require(columns <= 99999 && rows <= 99999);
        header.terminalColumns = static_cast<int>(columns);
        header.terminalRows = static_cast<int>(rows);
    }

    // The next record, by its kind, then its fields: `record` written (none: the end of the
    // records), or one read into it (the reader always gives one); whether there was one.
    bool event(RecordedEvent* record) {
        const int kind = codeKind(!record                                           ? kEndKind
                                  : std::holds_alternative<TimeOfDay>(record->what) ? kTimeKind
                                                                                    : kKeyKind);
        if (kind == kEndKind) {
            return false;
        }
        if (kind == kTimeKind) {
            if (!std::holds_alternative<TimeOfDay>(record->what)) {
                record->what = TimeOfDay{};
            }
            codeTimeOfDay(std::get<TimeOfDay>(record->what));
        } else {
            if (!std::holds_alternative<RecordedKey>(record->what)) {
                record->what = RecordedKey{};
            }
            codeKey(std::get<RecordedKey>(record->what));
        }
        return true;
    }

  private:
    static void require(bool holds) {
        if (RangeCoder::kReads && !holds) {
            refuseAsDamaged();
        }
    }

    int codeKind(int kind) {
        if (coder_.code(models_->isKey[context_.kinds()], kind == kKeyKind)) {
            return kKeyKind;
        }
        return coder_.code(models_->isEnd[context_.kinds()], kind == kEndKind) ? kEndKind
                                                                               : kTimeKind;
    }

    // A reading of the time of day, as its miss from the one foretold.
    void codeTimeOfDay(TimeOfDay& time) {
        const std::int64_t foretold = context_.foretoldTime();
        const std::uint64_t miss = missOf(hundredthsSinceMidnight(time), foretold);
        std::uint64_t coded = codeBitTree(coder_, models_->timeMiss[context_.missContext()],
                                          std::min(miss, kLargeMiss));
        if (coded >= kLargeMiss) {
            coded += models_->largeTimeMiss.code(coder_, miss - kLargeMiss);
        }
        require(coded <= static_cast<std::uint64_t>(kHundredthsPerDay));
        const std::int64_t now = timeMissedBy(foretold, coded);
        context_.recordKind(kTimeKind);
        context_.timeRead(now, coded);
        time = timeOfDayFromHundredths(now);
    }

    // A key: the same again, or its bytes; then its wait since the key before.
    void codeKey(RecordedKey& key) {
        const bool sameKey = coder_.code(models_->sameKey[context_.lastKeySame ? 1 : 0],
                                         key.key == context_.lastKey);
        if (sameKey) {
            key.key = context_.lastKey;
        } else {
            const std::uint8_t first = models_->keyByte.code(coder_, byteOf(key.key, 0));
            Key coded(1, static_cast<char>(first));
            if (first == 0) {
                coded += static_cast<char>(models_->scanCode.code(coder_, byteOf(key.key, 1)));
            }
            key.key = coded;
        }
        const Nanoseconds wait = key.sinceStart - context_.lastKeyTime;
        const bool sameWait = coder_.code(models_->sameWait[context_.lastWaitSame ? 1 : 0],
                                          wait == context_.lastWait);
        const std::uint64_t coded =
            sameWait ? static_cast<std::uint64_t>(context_.lastWait) : codeNewWait(wait);
        require(coded <= static_cast<std::uint64_t>(kLongestRecordedPlay - context_.lastKeyTime));
        context_.recordKind(kKeyKind);
        context_.lastKeySame = sameKey;
        context_.lastKey = key.key;
        context_.waited(static_cast<Nanoseconds>(coded), sameWait);
        key.sinceStart = context_.lastKeyTime;
    }

    static std::uint8_t byteOf(const Key& key, std::size_t index) {
        return index < key.size() ? static_cast<std::uint8_t>(key[index]) : 0;
    }

    // A wait unlike the last: near one of the last few (told as which one, and how far off), or
    // a number of its own.
    std::uint64_t codeNewWait(Nanoseconds wait) {
        const std::size_t nearest = nearestRecentWait(context_, wait);
        const std::uint64_t off = numberOfDifference(wait - context_.recentWaits[nearest]);
        // Worth it where the miss takes a few digits fewer than the wait itself.
        const bool nearEnough =
            std::bit_width(off) + 4 < std::bit_width(static_cast<std::uint64_t>(wait));
        if (!coder_.code(models_->nearAWait, nearEnough)) {
            return models_->wait.code(coder_, static_cast<std::uint64_t>(wait));
        }
        // The last of them is told by a miss of every other.
        std::size_t which = 0;
        while (which + 1 < kRecentWaits &&
               !coder_.code(models_->whichWait[which], which == nearest)) {
            ++which;
        }
        const std::uint64_t codedOff = models_->offTheWait.code(coder_, off);
        require(codedOff <= static_cast<std::uint64_t>(2 * kLongestRecordedPlay));
        return static_cast<std::uint64_t>(context_.recentWaits[which] +
                                          differenceOfNumber(codedOff));
    }

    RangeCoder& coder_;
    // Large, so kept on the heap.
    std::unique_ptr<Models> models_ = std::make_unique<Models>();
    Context context_;
};

}  // namespace platform::game_code_model
