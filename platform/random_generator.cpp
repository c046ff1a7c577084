/*
 * Steps a linear congruential state and returns it as a fraction; reseeding from the time of day
 * replaces only part of that state.
 */
#include "platform/random_generator.h"

#include <bit>

namespace platform {

double RandomGenerator::randomFraction() {
    state_ = (state_ * 214013u + 2531011u) & kMask;
    ++drawCount_;
    return static_cast<double>(state_) / 16777216.0;
}

void RandomGenerator::reseed(float secondsSinceMidnight) {
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(secondsSinceMidnight));
    const std::uint32_t topWord = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
    const std::uint32_t nextWord = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
    // The old low byte stays, so equal times can still start different sequences.
    state_ = ((topWord ^ nextWord) << 8) | (state_ & 0xFF);
}

}  // namespace platform
