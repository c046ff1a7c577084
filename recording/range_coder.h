#pragma once

// An adaptive binary range coder: every bit is coded with a probability that learns from the
// bits before it in the same context, so that what a game repeats (the same key, the same
// pause between readings of the time) costs a small part of a bit. It lets a whole game fit in
// a link. The encoder and the decoder code through the same calls (`code`), so that a format is
// described once: the encoder writes the value it is given and gives it back, the decoder reads
// one and ignores what it is given.

#include <algorithm>
#include <array>
#include <bit>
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
    static constexpr bool kReads = false;
    // Writes the bit, and gives it back.
    bool code(BitModel& model, bool bit);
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
    static constexpr bool kReads = true;
    explicit RangeDecoder(std::string_view bytes);
    // Reads a bit; the one given is the encoder's, and unknown here.
    bool code(BitModel& model, bool unknown = false);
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

// The `bits` binary digits of a value below 2^bits (the tree's size), top first, each in the
// context of the digits above it: written from `value` or read, and given back either way.
template <class Coder, std::size_t kNodes>
std::uint64_t codeBitTree(Coder& coder, std::array<BitModel, kNodes>& tree, std::uint64_t value) {
    static_assert(std::has_single_bit(kNodes));
    constexpr int kBits = std::countr_zero(kNodes);
    std::size_t node = 1;
    for (int bit = kBits - 1; bit >= 0; --bit) {
        node = node * 2 + (coder.code(tree[node], (value >> bit & 1) != 0) ? 1 : 0);
    }
    return node - kNodes;
}

// A number from 0 up to 2^64 - 1: its count of binary digits, then its digits below the top
// one, each digit learned apart by its place, so that numbers of a like size cost alike.
class NumberModel {
  public:
    template <class Coder>
    std::uint64_t code(Coder& coder, std::uint64_t value) {
        // A damaged code can name a length no number has; it is read as the longest.
        const auto length = static_cast<int>(
            std::min<std::uint64_t>(codeBitTree(coder, length_, std::bit_width(value)), 64));
        std::uint64_t coded = length == 0 ? 0 : 1;
        for (int place = length - 2; place >= 0; --place) {
            const bool digit = coder.code(digits_[length][place], (value >> place & 1) != 0);
            coded = coded << 1 | (digit ? 1 : 0);
        }
        return coded;
    }

  private:
    static constexpr int kLengthBits = 7;
    std::array<BitModel, 1 << kLengthBits> length_{};
    std::array<std::array<BitModel, 64>, 65> digits_{};
};

// A byte, its bits coded top first, each in the context of the bits above it.
class ByteModel {
  public:
    template <class Coder>
    std::uint8_t code(Coder& coder, std::uint8_t value) {
        return static_cast<std::uint8_t>(codeBitTree(coder, tree_, value));
    }

  private:
    std::array<BitModel, 256> tree_{};
};

}  // namespace platform
