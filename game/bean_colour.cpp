#include "game/bean_colour.h"

#include <array>
#include <utility>

#include "platform/screen/text_colours.h"

namespace game {

using namespace platform::colours;

namespace {

// Tested top to bottom. There is no black and none of the light colours 9-13; WHITE is bright
// white, so an unknown word's light grey stays the dimmer of the two.
constexpr std::array<std::pair<std::string_view, int>, 9> kColourTable = {{
    {"BLUE", kBlue},
    {"GREEN", kGreen},
    {"CYAN", kCyan},
    {"RED", kRed},
    {"MAGENTA", kMagenta},
    {"BROWN", kBrown},
    {"WHITE", kBrightWhite},
    {"GRAY", kGrey},
    {"YELLOW", kYellow},
}};
constexpr int kAnyOtherColour = kWhite;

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
