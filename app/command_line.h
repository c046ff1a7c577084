#pragma once

#include <variant>

namespace app {

// How the player asked the game to run.
struct Options {
    bool mute = false;
};

// The exit status to end with at once, without a game: 0 after --help or --version, which
// have been answered on standard output; 2 after a mistake, which has been explained on
// standard error in the GNU way.
struct ExitStatus {
    int status;
};

// Reads the command line with getopt_long: -h/--help, -V/--version, -m/--mute and "--"; long
// options may be shortened to any unambiguous start. No operand is taken.
std::variant<Options, ExitStatus> parseCommandLine(int argc, char* const argv[]);

}  // namespace app
