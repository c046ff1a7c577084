#include "game/bean_colour.h"

#include <array>
#include <utility>

namespace game {
namespace {

// Tested top to bottom. There is no black and none of the light colours 9-13; WHITE is bright
// white, so an unknown word's light grey stays the dimmer of the two.
constexpr std::array<std::pair<std::string_view, int>, 9> kColourTable = {{
    {"BLUE", 1},
    {"GREEN", 2},
    {"CYAN", 3},
    {"RED", 4},
    {"MAGENTA", 5},
    {"BROWN", 6},
    {"WHITE", 15},
    {"GRAY", 8},
    {"YELLOW", 14},
}};
constexpr int kAnyOtherColour = 7;

}  // namespace

std::string upperCaseLatin(std::string_view text) {
    std::string copy(text);
    for (char& c : copy) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return copy;
}

int beanColourFor(std::string_view colourWord) {
    const std::string upper = upperCaseLatin(colourWord);
    for (const auto& [name, colour] : kColourTable) {
        if (upper == name) {
            return colour;
        }
    }
    return kAnyOtherColour;
}

void applyBeanColour(Context& context) {
    context.console.setColour(beanColourFor(context.state.beanColour));
}

}  // namespace game
