#pragma once

#include <string>
#include <variant>

namespace app {

// How the player asked the game to run.
struct Options {
    bool mute = false;
    std::string recordPath;  // a new file to record the game into, or empty
    std::string replayPath;  // a recorded game to play back, or empty
    int replaySpeed = 1;     // how many times faster than recorded, 1 to kFastestReplay
};

inline constexpr int kFastestReplay = 100;

// The exit status to end with at once, without a game: 0 after --help or --version, which
// have been answered on standard output; 2 after a mistake, which has been explained on
// standard error in the GNU way.
struct ExitStatus {
    int status;
};

// Reads the command line with getopt_long: -h/--help, -V/--version, -m/--mute, --record FILE,
// --replay FILE, --speed N and "--"; long options may be shortened to any unambiguous start. No
// operand is taken.
std::variant<Options, ExitStatus> parseCommandLine(int argc, char* const argv[]);

}  // namespace app
