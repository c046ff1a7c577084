#include "recording/range_coder.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

constexpr std::uint32_t kTopValue = 1u << 24;
constexpr int kModelBits = 11;

}  // namespace

void RangeEncoder::encode(BitModel& model, bool bit) {
    const std::uint32_t bound = (range_ >> kModelBits) * model.zeroChance;
    if (bit) {
        low_ += bound;
        range_ -= bound;
    } else {
        range_ = bound;
    }
    model.learn(bit);
    while (range_ < kTopValue) {
        range_ <<= 8;
        shiftLow();
    }
}

void RangeEncoder::shiftLow() {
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

bool RangeDecoder::decode(BitModel& model) {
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

void NumberModel::encode(RangeEncoder& encoder, std::uint64_t value) {
    const int length = 64 - std::countl_zero(value);
    std::size_t node = 1;
    for (int bit = kLengthBits - 1; bit >= 0; --bit) {
        const bool digit = (length >> bit & 1) != 0;
        encoder.encode(length_[node], digit);
        node = node * 2 + (digit ? 1 : 0);
    }
    for (int place = length - 2; place >= 0; --place) {
        encoder.encode(digits_[length][place], (value >> place & 1) != 0);
    }
}

std::uint64_t NumberModel::decode(RangeDecoder& decoder) {
    std::size_t node = 1;
    for (int bit = 0; bit < kLengthBits; ++bit) {
        node = node * 2 + (decoder.decode(length_[node]) ? 1 : 0);
    }
    // A damaged code can name a length no number has; it is read as the longest.
    const int length = std::min(static_cast<int>(node - (1u << kLengthBits)), 64);
    if (length == 0) {
        return 0;
    }
    std::uint64_t value = 1;
    for (int place = length - 2; place >= 0; --place) {
        value = value << 1 | (decoder.decode(digits_[length][place]) ? 1 : 0);
    }
    return value;
}

void ByteModel::encode(RangeEncoder& encoder, std::uint8_t value) {
    std::size_t node = 1;
    for (int bit = 7; bit >= 0; --bit) {
        const bool digit = (value >> bit & 1) != 0;
        encoder.encode(tree_[node], digit);
        node = node * 2 + (digit ? 1 : 0);
    }
}

std::uint8_t ByteModel::decode(RangeDecoder& decoder) {
    std::size_t node = 1;
    while (node < 256) {
        node = node * 2 + (decoder.decode(tree_[node]) ? 1 : 0);
    }
    return static_cast<std::uint8_t>(node - 256);
}

}  // namespace platform
