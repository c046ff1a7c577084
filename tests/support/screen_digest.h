#pragma once

// Short fingerprints of screens and tones, enough to tell two runs of a game apart in a line.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/screen/screen_model.h"

namespace testsupport {

// FNV-1a over 64-bit values.
class Digest {
  public:
    void add(std::int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ = (hash_ ^ static_cast<std::uint8_t>(value >> (8 * byte))) * 0x100000001b3ULL;
        }
    }
    void add(const platform::ScreenModel& screen) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
            for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
                const platform::Cell& cell = screen.cell(row, column);
                add(cell.code | cell.foreground << 8 | cell.background << 16);
            }
        }
    }
    // Cheaper than add(screen), one step a cell, for the many frames of a whole game.
    void addFrame(const platform::ScreenModel& screen) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
            for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
                const platform::Cell& cell = screen.cell(row, column);
                hash_ = (hash_ ^ static_cast<std::uint64_t>(cell.code | cell.foreground << 8 |
                                                            cell.background << 16)) *
                        0x100000001b3ULL;
            }
        }
    }
    std::string hex() const {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

inline std::string screenDigest(const platform::ScreenModel& screen) {
    Digest digest;
    digest.add(screen);
    return digest.hex();
}

}  // namespace testsupport
