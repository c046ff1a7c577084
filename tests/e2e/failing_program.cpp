// A stand-in for the game for the end-to-end tests. It shows the title screen, waits for a
// key, then does what its argument names. Most arguments are ways to fail: "illegal" (a value
// the platform refuses), "exception", "uncaught" (an exception nothing catches), "abort" (as a
// failed assertion does) or "segv" (a crash). A show's name ("sugarlips", "waternose",
// "vampirism", "meanpower", or "flood" for a banner flood left uncleared) plays that show from a
// known state instead, then waits for a key with its last picture on the screen, so a test can hold
// it against the screen model. "palette" draws every foreground (0-31) on every background
// (0-7), an "X" each, foreground by column and background by row, and waits for a key.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/superpowers.h"
#include "editions/terminal/terminal_edition.h"
#include "game/title_screen.h"
#include "support/known_show_state.h"

int main(int argc, char** argv) {
    const std::string action = argc > 1 ? argv[1] : "";
    const std::map<std::string, void (*)(game::Context&)> shows = {
        {"sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>},
        {"waternose", battle::playBeanSuperpower<game::Superpower::waternose>},
        {"vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>},
        {"meanpower", battle::playMeanPower},
        {"flood", testsupport::floodAndStay},
    };
    if (const std::optional<std::string> refusal = editions::terminalRefusal()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 2;
    }
    editions::Options silent;
    silent.mute = true;
    session::Session session([&](platform::Console& console) {
        game::Context context{console, testsupport::knownShowState()};
        game::showTitle(context);
        console.waitKey();
        if (const auto show = shows.find(action); show != shows.end()) {
            show->second(context);
            console.waitKey();
        } else if (action == "palette") {
            console.clearScreen();
            for (int background = 0; background < 8; ++background) {
                for (int foreground = 0; foreground < 32; ++foreground) {
                    console.moveCursor(1 + background, 1 + foreground);
                    console.setColour(foreground, background);
                    console.printText("X");
                }
            }
            console.waitKey();
        } else if (action == "illegal") {
            console.setColour(99);
        } else if (action == "exception") {
            throw std::runtime_error("something went wrong");
        } else if (action == "uncaught") {
            throw 42;
        } else if (action == "abort") {
            std::abort();
        } else if (action == "segv") {
            std::raise(SIGSEGV);
        }
    });
    return editions::sayHowItEnded(editions::playInTerminal(silent, session, session::Play{}));
}
