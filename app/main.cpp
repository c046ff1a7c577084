// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <variant>

#include "app/command_line.h"
#include "app/game_session.h"
#include "game/main_cycle.h"

int main(int argc, char** argv) {
    const auto commandLine = app::parseCommandLine(argc, argv);
    if (const auto* exit = std::get_if<app::ExitStatus>(&commandLine)) {
        return exit->status;
    }
    const app::Options& options = std::get<app::Options>(commandLine);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    return app::runInTerminal(options, [](platform::Console& console) {
        game::Context context{console, {}};
        game::mainCycle(context);
    });
}
