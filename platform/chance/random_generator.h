#pragma once

#include <cstdint>

namespace platform {

// The one generator of the program: a 24-bit linear congruential sequence whose middle bits
// can be stirred with the time of day.
class RandomGenerator {
  public:
    static constexpr std::uint32_t kStartState = 327680;

    // Advances the state and returns state / 2^24, a multiple of 2^-24 in [0, 1).
    double randomFraction();

    // Puts the XOR of the two top 16-bit words of the widened time into bits 8-23; bits 0-7
    // keep their value.
    void reseed(float secondsSinceMidnight);

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state & kMask; }
    // How many fractions have been drawn since the start; tests count a scene's draws with it.
    std::uint64_t drawCount() const { return drawCount_; }

  private:
    static constexpr std::uint32_t kMask = 0xFFFFFF;
    std::uint32_t state_ = kStartState;
    std::uint64_t drawCount_ = 0;
};

}  // namespace platform
