// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "game/main_cycle.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/system_clock.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/tone_sink.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kUsage =
    "usage: kazootron [--mute]\n"
    "\n"
    "Name and colour a bean, then fight Harry the Mean Spleen, in an 80x25 terminal.\n"
    "Type QUIT or EXIT as the bean's name to end the game.\n"
    "\n"
    "  --mute     play without sound\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

struct Options {
    bool mute = false;
};

// Returns the exit status when the command line asks for no game.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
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

int play(const Options& options) {
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    platform::ToneSink* toneSink = &silence;
    std::string soundMessage;
    (void)options;

    platform::NcursesTerminal terminal;
    terminal.setHoldCallbacks([&] { clock.hold(); }, [&] { clock.release(); });
    clock.setInterruptHandler([&] { terminal.handlePendingSignals(); });
    platform::silenceStandardError();

    platform::Console console(terminal, clock, *toneSink, timeOfDay);
    game::Context context{console, {}};
    int status = 0;
    std::string failure;
    try {
        game::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::IllegalFunctionCall& error) {
        failure = error.what();
        status = 1;
    } catch (const std::exception& error) {
        failure = std::string("kazootron: ") + error.what();
        status = 1;
    } catch (...) {
        failure = "kazootron: an unexpected failure";
        status = 1;
    }
    terminal.close();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    if (!soundMessage.empty()) {
        std::fprintf(stderr, "kazootron: %s\n", soundMessage.c_str());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto status = parseCommandLine(argc, argv, options)) {
        return *status;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    return play(options);
}
