// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/recorded_session.h"
#include "app/recording_file.h"
#include "game/main_cycle.h"

namespace {

// Each call builds a new context, so no state held in it carries over from one game to another.
void playGame(platform::Console& console) {
    game::Context context{console, {}};
    game::mainCycle(context);
}

}  // namespace

// Settles the endings that need no game first, then picks one of three runners, for a replay, a
// recording or plain play, and hands each the same playGame.
int main(int argc, char** argv) {
    const auto commandLine = app::parseCommandLine(argc, argv);
    if (const auto* exit = std::get_if<app::ExitStatus>(&commandLine)) {
        return exit->status;
    }
    const app::Options& options = std::get<app::Options>(commandLine);
    // A recording that cannot be replayed is refused before the terminal is touched.
    std::optional<platform::Recording> recording;
    if (!options.replayPath.empty()) {
        std::string message;
        recording = app::loadRecording(options.replayPath, message);
        if (!recording) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        }
    }
    // Both ends must be terminals, so redirecting either the input or the output is refused with
    // status 2.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    // The replay is tested first: with both paths set, the game is replayed and recordInTerminal
    // is not called.
    if (recording) {
        return app::replayInTerminal(options, options.replayPath, *recording, options.replaySpeed,
                                     playGame);
    }
    if (!options.recordPath.empty()) {
        return app::recordInTerminal(options, options.recordPath, KAZOOTRON_VERSION, playGame);
    }
    return app::runInTerminal(options, playGame);
}
