#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The bean's superpowers, each by the number beanPower holds for it. Their order is written
// here alone; every table of what a superpower does is keyed by these names.
enum class Superpower : std::int16_t {
    sugarlips,
    waternose,
    flatulence,
    thirdEye,
    vampirism,
    lavaBreath,
    attractiveness,
    frogTongue,
    weirdBirthmark,
    spaceAgeGlasses,
};
inline constexpr int kSuperpowerCount = 10;

// What creation prints right after the bean's name to tell its superpower.
constexpr std::string_view creationMessage(Superpower power) {
    switch (power) {
        case Superpower::sugarlips:
            return " has SUGARLIPS.";
        case Superpower::waternose:
            return " has WATERNOSE.";
        case Superpower::flatulence:
            return " has FLATULENCE.";
        case Superpower::thirdEye:
            return " has THIRD EYE.";
        case Superpower::vampirism:
            return " has VAMPIRISM.";
        case Superpower::lavaBreath:
            return " has LAVA BREATH.";
        case Superpower::attractiveness:
            return " has ATTRACTIVENESS.";
        case Superpower::frogTongue:
            return " has FROG TONGUE.";
        case Superpower::weirdBirthmark:
            return " has WEIRD BIRTHMARK.";
        case Superpower::spaceAgeGlasses:
            return " has SPACE-AGE GLASSES.";
    }
    return {};
}

}  // namespace game
