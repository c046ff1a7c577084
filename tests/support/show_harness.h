#pragma once

#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/screen/screen_model.h"
#include "platform/testing/tone_log.h"

namespace testsupport {

using Show = void (*)(game::Context&);

// Everything a show leaves behind, for tests to check against its script.
struct ShowRun {
    platform::ScreenModel screen;  // the final picture
    std::vector<platform::testing::LoggedTone>
        tones;  // its tones, starts counted from the show's start
    game::GameState before;
    game::GameState after;
    std::uint64_t draws = 0;           // values taken from the generator
    std::int64_t elapsedSubTicks = 0;  // virtual time from the call to its return
    int presentCount = 0;
    // The display as first shown during the show: for a show that opens with the banner
    // flood, the screen at its first scroll, rows 1-23 full of banners.
    platform::ScreenModel firstPresented;
};

// A typical state before a show: a bean in a known colour with full hit points.
game::GameState typicalStateBeforeShow();

// Runs one show from a known state and generator state on the test back end.
ShowRun runShow(Show show, const game::GameState& before = typicalStateBeforeShow(),
                std::uint32_t generatorState = 327680);

// Counts the cells of a row with this code (and this foreground, if given) in a column range.
int countCells(const platform::ScreenModel& screen, int row, int firstColumn, int lastColumn,
               std::uint8_t code, int foreground = -1);

}  // namespace testsupport
