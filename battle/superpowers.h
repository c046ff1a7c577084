#pragma once

#include <cstdint>
#include <string_view>

#include "game/game_state.h"
#include "game/superpowers.h"
#include "shows/shows.h"

namespace battle {

// Who acts once a superpower has played.
enum class NextTurn { harry, bean };

// A superpower as the battle plays it: the banner flooded over the screen, the scene that
// animates it, and then what it does to the fight. The scenes only animate; the hit points and
// the turn change here, after the scene, by these fields alone.
struct Superpower {
    std::string_view banner;  // several padded at an end or with doubled blanks inside
    void (*scene)(game::Context&);
    std::int16_t harryHitPointChange;
    std::int16_t beanHitPointChange;
    NextTurn nextTurn;
};

// The bean's superpowers: the one table of what each does.
constexpr Superpower superpowerOf(game::Superpower power) {
    using enum game::Superpower;
    using namespace shows;
    switch (power) {
        case sugarlips:
            return {"SUGARLIPS! ", animateSugarlips, -3, 0, NextTurn::harry};
        case waternose:
            return {"WATERNOSE! ", animateWaternose, -3, 0, NextTurn::harry};
        case flatulence:
            return {" FLATULENCE! ", animateFlatulence, -4, 0, NextTurn::harry};
        case thirdEye:
            return {"THIRD EYE! ", animateThirdEye, -4, 0, NextTurn::harry};
        // The only one that changes the bean's hit points: it drains Harry's into the bean.
        case vampirism:
            return {"VAMPIRISM! ", animateVampirism, -3, 3, NextTurn::harry};
        case lavaBreath:
            return {"LAVA BREATH! ", animateLavaBreath, -5, 0, NextTurn::harry};
        // Harry is charmed out of his turn and takes no damage: the bean acts again.
        case attractiveness:
            return {"ATTRACTIVENESS! ", animateAttractiveness, 0, 0, NextTurn::bean};
        case frogTongue:
            return {"FROG TONGUE! ", animateFrogTongue, -6, 0, NextTurn::harry};
        case weirdBirthmark:
            return {" WEIRD  BIRTHMARK! ", animateWeirdBirthmark, -6, 0, NextTurn::harry};
        case spaceAgeGlasses:
            return {"SPACE-AGE  GLASSES! ", animateSpaceAgeGlasses, -6, 0, NextTurn::harry};
    }
    // beanPower is taken from a ten-valued roll, so it always names one of the ten.
    return superpowerOf(sugarlips);
}

// Harry's one superpower, which costs the bean 3 hit points.
inline constexpr Superpower kMeanPower = {"MEAN  POWER! ", shows::animateMeanPower, 0, -3,
                                          NextTurn::bean};

// Floods the banner, plays the scene, then changes the hit points and hands on the turn as the
// superpower's row says.
void playSuperpower(game::Context& context, const Superpower& superpower);

// Each superpower played whole, as a function of its own, for the lists of shows that the
// benchmark, the tests and the README's pictures play.
template <game::Superpower power>
void playBeanSuperpower(game::Context& context) {
    playSuperpower(context, superpowerOf(power));
}
inline void playMeanPower(game::Context& context) {
    playSuperpower(context, kMeanPower);
}

}  // namespace battle
