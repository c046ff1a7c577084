#pragma once

#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/screen/screen_model.h"
#include "platform/testing/tone_log.h"
#include "support/show_harness.h"

namespace testsupport {

// One tone of a show with the picture as it stood when the tone was placed: what the player
// sees while that tone sounds, cursor and colour included.
struct ToneFrame {
    platform::testing::LoggedTone tone;  // start in sub-ticks on the back end's own clock
    platform::ScreenModel screen;
};

// Runs a show like runShow, keeping the screen at every tone, silent pauses included.
std::vector<ToneFrame> recordToneFrames(Show show,
                                        const game::GameState& before = typicalStateBeforeShow(),
                                        std::uint32_t generatorState = 327680);

}  // namespace testsupport
