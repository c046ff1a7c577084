#pragma once

#include <string>
#include <vector>

#include "platform/screen/screen_model.h"

namespace pictures {

struct Picture {
    std::string fileName;  // in docs/
    platform::ScreenModel screen;
};

// The README's pictures, each a screen the game draws on the test back end from a fixed time
// of day and a fixed player: the title, the creation screen, the arena and two superpower
// scenes as they end.
std::vector<Picture> readmePictures();

}  // namespace pictures
