#pragma once

#include <array>
#include <string_view>

namespace game {

// The creation message of each superpower, by beanPower, printed right after the bean's name.
inline constexpr std::array<std::string_view, 10> kSuperpowerMessages = {
    " has SUGARLIPS.",       " has WATERNOSE.",         " has FLATULENCE.",     " has THIRD EYE.",
    " has VAMPIRISM.",       " has LAVA BREATH.",       " has ATTRACTIVENESS.", " has FROG TONGUE.",
    " has WEIRD BIRTHMARK.", " has SPACE-AGE GLASSES.",
};

}  // namespace game
