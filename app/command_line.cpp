/*
 * Turns the command line into either the options to play with or an exit status to end with at
 * once. The parser works on its own copy of the argument pointers, so the caller's array keeps its
 * order and its first entry. Requests for help or the version are answered here on standard
 * output, while mistakes go to standard error and end through misuse().
 */
#include "app/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <vector>

namespace app {
namespace {

// The name the game's messages give, whatever path it was started by.
constexpr const char* kProgramName = "kazootron";

constexpr const char* kHelp =
    "Usage: kazootron [OPTION]...\n"
    "Name and colour a bean, then fight Harry the Mean Spleen, turn by turn, in a colour\n"
    "text terminal of at least 80 columns and 25 rows.\n"
    "\n"
    "  -m, --mute     play without sound\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Type the bean's name and Enter, then its colour and Enter; any key then starts each\n"
    "turn. Type QUIT or EXIT as the bean's name to end the game, or press Ctrl-C to leave at\n"
    "any moment. SDL_AUDIODRIVER chooses the SDL audio driver; where there is no sound\n"
    "device the game plays silent at the same pace.\n";

constexpr const char* kVersionText =
    "kazootron " KAZOOTRON_VERSION
    "\n"
    "Copyright (c) 2026 the KAZOOTRON authors\n"
    "License MIT: this is free software; you may change and share it. There is NO WARRANTY.\n";

ExitStatus misuse() {
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgramName);
    return {2};
}

}  // namespace

std::variant<Options, ExitStatus> parseCommandLine(int argc, char* const argv[]) {
    static const option kLongOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {"mute", no_argument, nullptr, 'm'},
        {nullptr, 0, nullptr, 0},
    };
    // getopt_long names the program by argv[0] in its messages; they should say "kazootron"
    // however the game was started (build/kazootron, /usr/games/kazootron).
    std::vector<char*> arguments(argv, argv + argc);
    char programName[] = "kazootron";
    // An argc of 0 is possible, and arguments[0] would then lie outside the vector.
    if (arguments.empty()) {
        arguments.push_back(programName);
    } else {
        arguments[0] = programName;
    }
    // Stands in for the null that ends argv, and count leaves it out: for "kazootron -m" the
    // vector holds three entries and count is 2.
    arguments.push_back(nullptr);
    const int count = static_cast<int>(arguments.size()) - 1;

    Options options;
    opterr = 1;
    optind = 0;  // start afresh, in case the command line was read before
    for (;;) {
        const int option = getopt_long(count, arguments.data(), "hVm", kLongOptions, nullptr);
        if (option == -1) {
            break;
        }
        switch (option) {
            // The first -h or -V read ends the parse, so a mistake later on the line goes
            // unreported.
            case 'h':
                std::fputs(kHelp, stdout);
                return ExitStatus{0};
            case 'V':
                std::fputs(kVersionText, stdout);
                return ExitStatus{0};
            case 'm':
                options.mute = true;
                break;
            default:  // getopt_long has said what is wrong
                return misuse();
        }
    }
    // By default GNU getopt_long moves operands behind the options, so optind is now the index of
    // the first operand: in "kazootron foo -m" the -m is still taken, then foo is refused.
    if (optind < count) {
        std::fprintf(stderr, "%s: extra operand '%s'\n", kProgramName, arguments[optind]);
        return misuse();
    }
    return options;
}

}  // namespace app
