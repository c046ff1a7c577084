// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/recorded_session.h"
#include "app/recording_file.h"
#include "game/main_cycle.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kUsage =
    "usage: kazootron [--mute] [--record FILE | --replay FILE [--speed N]]\n"
    "\n"
    "Name and colour a bean, then fight Harry the Mean Spleen, in a terminal of at least\n"
    "80 columns and 24 rows.\n"
    "Type QUIT or EXIT as the bean's name to end the game.\n"
    "\n"
    "  --mute           play without sound\n"
    "  --record FILE    record the game into a new FILE, to replay or share it\n"
    "  --replay FILE    play a recorded game back; Ctrl-C stops it\n"
    "  --speed N        replay N times as fast (1 to 100; silent above 1)\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

constexpr int kFastestReplay = 100;

struct CommandLine {
    app::Options options;
    std::string recordPath;
    std::string replayPath;
    int speed = 1;
    bool speedGiven = false;
};

int refuse(const std::string& problem) {
    std::fprintf(stderr, "kazootron: %s\n", problem.c_str());
    std::fputs("Try 'kazootron --help' for more information.\n", stderr);
    return 2;
}

std::optional<int> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// Returns the exit status when the command line asks for no game.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::optional<std::string> value;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const bool takesValue =
            argument == "--record" || argument == "--replay" || argument == "--speed";
        if (takesValue && !value) {
            if (i + 1 >= argc) {
                return refuse("option '" + argument + "' requires an argument");
            }
            value = argv[++i];
        }
        if (argument == "--help" && !value) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--version" && !value) {
            std::printf("kazootron %s\n", kVersion);
            return 0;
        }
        if (argument == "--mute" && !value) {
            line.options.mute = true;
        } else if (argument == "--record") {
            line.recordPath = *value;
        } else if (argument == "--replay") {
            line.replayPath = *value;
        } else if (argument == "--speed") {
            const std::optional<int> speed = wholeNumber(*value);
            if (!speed || *speed < 1 || *speed > kFastestReplay) {
                return refuse("invalid speed '" + app::printable(*value) +
                              "': give a whole number from 1 to 100");
            }
            line.speed = *speed;
            line.speedGiven = true;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!line.recordPath.empty() && !line.replayPath.empty()) {
        return refuse(
            "--record and --replay cannot be used together: record a game, then replay it");
    }
    if (line.speedGiven && line.replayPath.empty()) {
        return refuse("--speed is the pace of a replay: give it with --replay FILE");
    }
    return std::nullopt;
}

void playGame(platform::Console& console) {
    game::Context context{console, {}};
    game::mainCycle(context);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const auto status = parseCommandLine(argc, argv, line)) {
        return *status;
    }
    // A recording that cannot be replayed is refused before the terminal is touched.
    std::optional<platform::Recording> recording;
    if (!line.replayPath.empty()) {
        std::string message;
        recording = app::loadRecording(line.replayPath, message);
        if (!recording) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        }
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    if (recording) {
        return app::replayInTerminal(line.options, line.replayPath, *recording, line.speed,
                                     playGame);
    }
    if (!line.recordPath.empty()) {
        return app::recordInTerminal(line.options, line.recordPath, kVersion, playGame);
    }
    return app::runInTerminal(line.options, playGame);
}
