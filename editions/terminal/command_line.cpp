#include "editions/terminal/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/printable.h"
#include "platform/base/program_line.h"

namespace editions {
namespace {

constexpr const char* kHelp =
    "Usage: kazootron [OPTION]...\n"
    "Name and colour a bean, then fight Harry the Mean Spleen, turn by turn, in a\n"
    "colour text terminal of at least 80 columns and 24 rows.\n"
    "\n"
    "  -m, --mute           play without sound\n"
    "      --record FILE    record the game into a new FILE, to replay or share it\n"
    "      --replay FILE    play a recorded game back, from a file, a game's link or\n"
    "                       its code: Space pauses, . and , step a key, ] and [ a\n"
    "                       turn, + and - change the speed, Home restarts, q leaves\n"
    "      --speed N        replay N times as fast (1 to 100; silent above 1)\n"
    "      --share FILE     print the recorded game's code, and its link to the page\n"
    "      --page-url URL   the page the link opens (else KAZOOTRON_PAGE_URL)\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Type the bean's name and Enter, then its colour and Enter; any key then starts\n"
    "each turn. Type QUIT or EXIT as the bean's name to end the game, or press\n"
    "Ctrl-C to leave at any moment. SDL_AUDIODRIVER chooses the SDL audio driver;\n"
    "where there is no sound device the game plays silent at the same pace.\n";

constexpr const char* kVersionText =
    "kazootron " KAZOOTRON_VERSION
    "\n"
    "Copyright (c) 2026 the KAZOOTRON authors\n"
    "License MIT: free software; you may change and share it. There is NO WARRANTY.\n";

// The options with no short form.
enum LongOnly { kRecord = 256, kReplay, kSpeed, kShare, kPageUrl };

// The fastest replay the game offers: beyond it the scenes are a blur.
constexpr int kFastestReplay = 100;

// Every option, long and short; an option with no short form has a value above 255.
const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"mute", no_argument, nullptr, 'm'},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"speed", required_argument, nullptr, kSpeed},
    {"share", required_argument, nullptr, kShare},
    {"page-url", required_argument, nullptr, kPageUrl},
    {nullptr, 0, nullptr, 0},
};

// getopt_long's letters for the short options, from the table. The leading ':' has it report
// a missing argument apart from an unknown option.
std::string shortOptions() {
    std::string letters = ":";
    for (const option* entry = kOptions; entry->name != nullptr; ++entry) {
        if (entry->val > 0 && entry->val < 256) {
            letters += static_cast<char>(entry->val);
            if (entry->has_arg == required_argument) {
                letters += ':';
            }
        }
    }
    return letters;
}

// A word from the command line as the messages quote it, as GNU programs quote one: each byte
// that could act on the terminal the message is shown in (what printable() escapes: controls,
// C1 controls raw or in UTF-8, direction marks) as an octal escape.
std::string quoted(std::string_view word) {
    return "'" +
           platform::escapeControls(word,
                                    [](unsigned char byte) {
                                        char escape[5];
                                        std::snprintf(escape, sizeof escape, "\\%03o", byte);
                                        return std::string(escape);
                                    }) +
           "'";
}

// Writes an answer on standard output. A write that fails (a full disk, a closed pipe) is
// reported and the program ends in failure, as GNU programs do, rather than claim an answer
// nobody got.
ExitStatus answer(const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        platform::sayProblem("write error: " + std::string(std::strerror(errno)));
        return {1};
    }
    return {0};
}

ExitStatus misuse(const std::string& complaint) {
    platform::sayProblem(complaint);
    std::fprintf(stderr, "Try '%s --help' for more information.\n",
                 std::string(platform::kProgramName).c_str());
    return {2};
}

// The long options whose names begin with `name`; the one of exactly that name alone.
std::vector<const option*> longOptionsNamed(std::string_view name) {
    std::vector<const option*> matches;
    for (const option* entry = kOptions; entry->name != nullptr; ++entry) {
        if (std::string_view(entry->name) == name) {
            return {entry};
        }
        if (std::string_view(entry->name).substr(0, name.size()) == name) {
            matches.push_back(entry);
        }
    }
    return matches;
}

// What was wrong with the option getopt_long stopped at, said as GNU programs say it.
// `word` is the argument it was reading; `optionLetter` its optopt.
std::string complaintAbout(std::string_view word, int optionLetter, bool missingArgument) {
    if (word.substr(0, 2) == "--") {
        const std::string_view name = word.substr(2, word.find('=') - 2);
        const auto matches = longOptionsNamed(name);
        // A long option, unless getopt_long was in a cluster of short options after it.
        if (optionLetter == 0 || (matches.size() == 1 && matches[0]->val == optionLetter)) {
            if (matches.empty()) {
                return "unrecognized option " + quoted(word);
            }
            if (matches.size() > 1) {
                std::string complaint = "option " + quoted(word) + " is ambiguous; possibilities:";
                for (const option* match : matches) {
                    complaint += " " + quoted(std::string("--") + match->name);
                }
                return complaint;
            }
            const std::string full = std::string("--") + matches[0]->name;
            return missingArgument ? "option " + quoted(full) + " requires an argument"
                                   : "option " + quoted(full) + " doesn't allow an argument";
        }
    }
    const std::string letter(1, static_cast<char>(optionLetter));
    return missingArgument ? "option requires an argument -- " + quoted(letter)
                           : "invalid option -- " + quoted(letter);
}

// A replay speed: a whole number from 1 to kFastestReplay, written in plain digits.
std::optional<int> replaySpeedFrom(std::string_view text) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const int speed = std::stoi(std::string(text));
    if (speed < 1 || speed > kFastestReplay) {
        return std::nullopt;
    }
    return speed;
}

// The option of a file, and where the file it names is kept.
const char* fileOptionName(int option) {
    return option == kRecord ? "--record" : option == kReplay ? "--replay" : "--share";
}
std::string& fileOf(Options& options, int option) {
    return option == kRecord   ? options.recordPath
           : option == kReplay ? options.replayPath
                               : options.sharePath;
}

// What is wrong with the options given together, if anything.
std::optional<std::string> apartFromTheRest(const Options& options, bool speedGiven) {
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        return "--record and --replay cannot be used together: record a game, then replay it";
    }
    if (!options.sharePath.empty() &&
        (!options.recordPath.empty() || !options.replayPath.empty())) {
        return "--share prints a recorded game's link: give it alone, without --record or "
               "--replay";
    }
    if (speedGiven && options.replayPath.empty()) {
        return "--speed is the pace of a replay: give it with --replay FILE";
    }
    return std::nullopt;
}

}  // namespace

std::variant<Options, ExitStatus> parseCommandLine(int argc, char* const argv[]) {
    // getopt_long reorders the words it is given, so it is given a copy.
    std::vector<char*> arguments(argv, argv + argc);
    char programName[] = "kazootron";
    if (arguments.empty()) {
        arguments.push_back(programName);
    }
    arguments.push_back(nullptr);
    const int count = static_cast<int>(arguments.size()) - 1;
    const std::string letters = shortOptions();

    Options options;
    bool speedGiven = false;
    // The messages are the game's own, with the words they quote made safe to show.
    opterr = 0;
    optind = 0;  // start afresh, in case the command line was read before
    for (;;) {
        const int previousIndex = optind == 0 ? 1 : optind;
        const int found = getopt_long(count, arguments.data(), letters.c_str(), kOptions, nullptr);
        if (found == -1) {
            break;
        }
        switch (found) {
            case 'h':
                return answer(kHelp);
            case 'V':
                return answer(kVersionText);
            case 'm':
                options.mute = true;
                break;
            case kRecord:
            case kReplay:
            case kShare:
                // An empty word names no file: taken as none, it would quietly play a game
                // unrecorded, or a game where a replay was asked for.
                if (*optarg == '\0') {
                    platform::sayProblem(std::string(fileOptionName(found)) +
                                         " needs a file name, and '' names none");
                    return ExitStatus{2};
                }
                fileOf(options, found) = optarg;
                break;
            case kPageUrl:
                options.pageAddress = optarg;
                break;
            case kSpeed:
                if (const auto speed = replaySpeedFrom(optarg)) {
                    options.replaySpeed = *speed;
                    speedGiven = true;
                    break;
                }
                return misuse("invalid speed " + quoted(optarg) +
                              ": give a whole number from 1 to 100");
            default: {
                // The word read: the one before optind once getopt_long has moved past it.
                const int wordIndex = optind > previousIndex ? optind - 1 : previousIndex;
                return misuse(complaintAbout(arguments[wordIndex], optopt, found == ':'));
            }
        }
    }
    if (optind < count) {
        return misuse("extra operand " + quoted(arguments[optind]));
    }
    if (const std::optional<std::string> complaint = apartFromTheRest(options, speedGiven)) {
        return misuse(*complaint);
    }
    return options;
}

}  // namespace editions
