#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace battle {

// What a roll does on a turn: the message shown, and then either whose hit points it takes and
// how many, or a superpower, whose own row (battle/superpowers.h) says what it does.
struct Outcome {
    enum class Effect { none, hurtBean, hurtHarry };

    std::string_view message;
    Effect effect = Effect::none;
    std::int16_t damage = 0;
    bool superpower = false;
};

// The bean's turn, by roll. A critical miss hurts the bean itself.
inline constexpr std::array<Outcome, 10> kBeanOutcomes = {{
    {"CRITICAL MISS! You hit yourself for 2 damage.", Outcome::Effect::hurtBean, 2},
    {"MISS!"},
    {"MISS!"},
    {"MISS!"},
    {"HIT! You damage Harry for 3 damage. Right On!", Outcome::Effect::hurtHarry, 3},
    {"HIT! You damage Harry for 1 damage. Not too shabby!", Outcome::Effect::hurtHarry, 1},
    {"HIT! You damage Harry for 2 damage.  Woo-hoo!", Outcome::Effect::hurtHarry, 2},
    {"HIT! You damage Harry for 4 damage. YAY!", Outcome::Effect::hurtHarry, 4},
    {"S-U-P-E-R-P-O-W-A-!-!-!", Outcome::Effect::none, 0, true},
    {"You pick some daisies."},
}};

// Harry's turn, by roll.
inline constexpr std::array<Outcome, 10> kHarryOutcomes = {{
    {"CRITICAL MISS! Harry hits himself for 2 damage.", Outcome::Effect::hurtHarry, 2},
    {"MISS!"},
    {"MISS!"},
    {"MISS!"},
    {"HIT! Harry rearranges your face for 3 damage. Ouch!", Outcome::Effect::hurtBean, 3},
    {"HIT! Harry cracks your spine for 1 damage. ", Outcome::Effect::hurtBean, 1},
    {"HIT! Harry slams your bottom for 2 damage.", Outcome::Effect::hurtBean, 2},
    {"HIT! Harry pokes you in the ribs for 4 damage.", Outcome::Effect::hurtBean, 4},
    {"E-V-I-L---S-U-P-E-R-P-O-W-A-!-!-!", Outcome::Effect::none, 0, true},
    {"Harry peruses the Watchtower."},
}};

}  // namespace battle
