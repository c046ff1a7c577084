#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace shows {

// The opening of every superpower show: the banner written 1000 times in random colours from
// 5 to 15, running on row after row and scrolling the screen, between two clearScreens.
void floodBanner(platform::Console& console, std::string_view banner);

}  // namespace shows
