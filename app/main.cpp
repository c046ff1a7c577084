// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "game/main_cycle.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kUsage =
    "usage: kazootron [--mute]\n"
    "\n"
    "Name and colour a bean, then fight Harry the Mean Spleen, in a terminal of at least\n"
    "80 columns and 24 rows.\n"
    "Type QUIT or EXIT as the bean's name to end the game.\n"
    "\n"
    "  --mute     play without sound\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// Returns the exit status when the command line asks for no game.
std::optional<int> parseCommandLine(int argc, char** argv, app::Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("kazootron %s\n", kVersion);
            return 0;
        }
        if (argument == "--mute") {
            options.mute = true;
            continue;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (const auto status = parseCommandLine(argc, argv, options)) {
        return *status;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    return app::runInTerminal(options, [](platform::Console& console) {
        game::Context context{console, {}};
        game::mainCycle(context);
    });
}
