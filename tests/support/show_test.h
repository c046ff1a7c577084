#pragma once

// What every test of a show opens with: the shows, the harness that runs one on the test back
// end from a known state, what it left (its outcome and its tones a frame at a time), the
// picture read back as text, and the text screen's colours by name.

#include <gtest/gtest.h>

#include "battle/superpowers.h"
#include "platform/screen/text_colours.h"
#include "platform/testing/screen_text.h"
#include "support/show_harness.h"
#include "support/show_outcome.h"
#include "support/tone_frames.h"

namespace shows {

// Each show as the battle plays it once its message has had its key: the flood of its banner,
// its scene, and what it does to the fight.
using battle::playBeanSuperpower;
using game::Superpower;
using platform::testing::describe;
using platform::testing::glyphsAt;
using namespace platform::colours;

// The bean of the typical state before a show is green; Harry is always light magenta.
inline constexpr int kBeanGreen = kGreen;
inline constexpr int kHarryColour = kLightMagenta;

}  // namespace shows
