#include "platform/chance/random_generator.h"

#include <cstring>

namespace platform {

double RandomGenerator::randomFraction() {
    state_ = (state_ * 214013u + 2531011u) & kMask;
    ++drawCount_;
    return static_cast<double>(state_) / 16777216.0;
}

void RandomGenerator::reseed(float secondsSinceMidnight) {
    // The double's bits, copied rather than bit_cast: not every standard library has that yet.
    const double widened = static_cast<double>(secondsSinceMidnight);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &widened, sizeof bits);
    const std::uint32_t topWord = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
    const std::uint32_t nextWord = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
    state_ = ((topWord ^ nextWord) << 8) | (state_ & 0xFF);
}

}  // namespace platform
