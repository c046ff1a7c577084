#pragma once

#include <string>
#include <variant>

namespace editions {

// How the player asked the game to run.
struct Options {
    bool mute = false;
    // A file to record the game into, or a recorded game to play back at `replaySpeed` times
    // its pace; at most one of the two is given.
    std::string recordPath;
    std::string replayPath;  // a file, a game's link, or its bare code
    int replaySpeed = 1;
    // A recording (a file, a link or a code) to print as a game's code, and as a link to the
    // page at `pageAddress` where one is given (or KAZOOTRON_PAGE_URL names it).
    std::string sharePath;
    std::string pageAddress;
};

// The exit status to end with at once, without a game: 0 after --help or --version, which
// have been answered on standard output; 2 after a mistake, which has been explained on
// standard error in the GNU way.
struct ExitStatus {
    int status;
};

// Reads the command line with getopt_long: -h/--help, -V/--version, -m/--mute, --record FILE,
// --replay FILE, --speed N, --share FILE, --page-url URL and "--"; long options may be shortened to
// any unambiguous start. No operand is taken.
std::variant<Options, ExitStatus> parseCommandLine(int argc, char* const argv[]);

}  // namespace editions
