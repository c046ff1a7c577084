#pragma once

// An adaptive binary range coder: every bit is coded with a probability that learns from the
// bits before it in the same context, so that what a game repeats (the same key, the same
// pause between readings of the time) costs a small part of a bit. It lets a whole game fit in
// a link.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The chance, out of 2048, that the next bit in a context is 0.
class BitModel {
  public:
    static constexpr int kTotal = 1 << 11;
    std::uint16_t zeroChance = kTotal / 2;

    void learn(bool bit) {
        constexpr int kAdaptShift = 5;
        if (bit) {
            zeroChance -= static_cast<std::uint16_t>(zeroChance >> kAdaptShift);
        } else {
            zeroChance += static_cast<std::uint16_t>((kTotal - zeroChance) >> kAdaptShift);
        }
    }
};

class RangeEncoder {
  public:
    void encode(BitModel& model, bool bit);
    // The bytes so far, ended so that the decoder reads every bit back; the encoder is then
    // done. Zero bytes at the end are left out, since the decoder reads zeros past the end.
    std::string finish();

  private:
    void shiftLow();

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFF;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    bool first_ = true;  // the coder's first byte is always 0 and is not written
    std::string bytes_;
};

class RangeDecoder {
  public:
    explicit RangeDecoder(std::string_view bytes);
    bool decode(BitModel& model);
    // Whether the decoder has read well past the end of its bytes: they were cut short.
    bool ranPastTheEnd() const { return position_ > bytes_.size() + kZerosPastTheEnd; }

  private:
    static constexpr std::size_t kZerosPastTheEnd = 8;
    std::uint8_t nextByte();

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::uint32_t range_ = 0xFFFFFFFF;
    std::uint32_t code_ = 0;
};

// A number from 0 up to 2^64 - 1: its count of binary digits, then its digits below the top
// one, each digit learned apart by its place, so that numbers of a like size cost alike.
class NumberModel {
  public:
    void encode(RangeEncoder& encoder, std::uint64_t value);
    std::uint64_t decode(RangeDecoder& decoder);

  private:
    static constexpr int kLengthBits = 7;
    std::array<BitModel, 1 << kLengthBits> length_{};
    std::array<std::array<BitModel, 64>, 65> digits_{};
};

// A byte, its bits coded top first, each in the context of the bits above it.
class ByteModel {
  public:
    void encode(RangeEncoder& encoder, std::uint8_t value);
    std::uint8_t decode(RangeDecoder& decoder);

  private:
    std::array<BitModel, 256> tree_{};
};

}  // namespace platform
