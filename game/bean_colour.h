#pragma once

#include <string_view>

#include "game/game_state.h"

namespace game {

// The foreground colour that a typed colour word names: 7 for anything not in the table.
int beanColourFor(std::string_view colourWord);

// Makes the bean's colour the current foreground colour; the background stays.
void applyBeanColour(Context& context);

// Upper-cases the letters a to z and leaves every other byte as it is.
std::string upperCaseLatin(std::string_view text);

}  // namespace game
