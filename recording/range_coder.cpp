/*
 * Codes bits by splitting a range in proportion to the chance of a 0, which takes the lower part.
 * Encoder and decoder make the same splits and teach their models the same bits, which keeps them
 * in step. Finished bytes wait in the encoder while a carry could still change them, and `finish`
 * pushes the last ones out.
 */
#include "recording/range_coder.h"

namespace platform {
namespace {

constexpr std::uint32_t kTopValue = 1u << 24;
constexpr int kModelBits = 11;

}  // namespace

bool RangeEncoder::code(BitModel& model, bool bit) {
    const std::uint32_t bound = (range_ >> kModelBits) * model.zeroChance;
    if (bit) {
        low_ += bound;
        range_ -= bound;
    } else {
        range_ = bound;
    }
    model.learn(bit);
    // Keeps the range at 2^24 or more, so the shift by 11 above leaves at least 2^13 and neither
    // bit's part shrinks to nothing.
    while (range_ < kTopValue) {
        range_ <<= 8;
        shiftLow();
    }
    return bit;
}

void RangeEncoder::shiftLow() {
    // The waiting bytes are settled once a carry has come or the top byte is below 0xFF. Otherwise
    // the byte is 0xFF, which a later carry would pass through, so it is only counted.
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const auto carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t pending = cache_;
        do {
            if (!first_) {
                bytes_ += static_cast<char>(static_cast<std::uint8_t>(pending + carry));
            }
            first_ = false;
            pending = 0xFF;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::string RangeEncoder::finish() {
    // Five shifts push out the cached byte and the four bytes of `low_`.
    for (int i = 0; i < 5; ++i) {
        shiftLow();
    }
    while (!bytes_.empty() && bytes_.back() == '\0') {
        bytes_.pop_back();
    }
    return bytes_;
}

RangeDecoder::RangeDecoder(std::string_view bytes) : bytes_(bytes) {
    // The encoder's first byte, always 0, was left out.
    for (int i = 0; i < 4; ++i) {
        code_ = code_ << 8 | nextByte();
    }
}

std::uint8_t RangeDecoder::nextByte() {
    const std::size_t at = position_++;
    return at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0;
}

bool RangeDecoder::code(BitModel& model, bool /*unknown*/) {
    const std::uint32_t bound = (range_ >> kModelBits) * model.zeroChance;
    bool bit;
    if (code_ < bound) {
        range_ = bound;
        bit = false;
    } else {
        code_ -= bound;
        range_ -= bound;
        bit = true;
    }
    model.learn(bit);
    while (range_ < kTopValue) {
        range_ <<= 8;
        code_ = code_ << 8 | nextByte();
    }
    return bit;
}

}  // namespace platform
