// Shows the title screen, waits for a key, then fails in the way its argument names:
// "illegal" (a value the platform refuses), "exception", "uncaught" (an exception nothing
// catches), "abort" (as a failed assertion does) or "segv" (a crash).

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "game/title_screen.h"

int main(int argc, char** argv) {
    const std::string failure = argc > 1 ? argv[1] : "";
    return app::runInTerminal(app::Options{true}, [&](platform::Console& console) {
        game::Context context{console, {}};
        game::showTitle(context);
        console.waitKey();
        if (failure == "illegal") {
            console.setColour(99);
        } else if (failure == "exception") {
            throw std::runtime_error("something went wrong");
        } else if (failure == "uncaught") {
            throw 42;
        } else if (failure == "abort") {
            std::abort();
        } else if (failure == "segv") {
            std::raise(SIGSEGV);
        }
    });
}
